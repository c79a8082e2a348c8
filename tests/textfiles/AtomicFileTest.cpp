#include "miravesk/AtomicFile.h"
#include "TemporaryFolderTest.h"
#include "miravesk/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace miravesk {
namespace {

class AtomicFileTest : public testing::TemporaryFolderTest {};

TEST_F(AtomicFileTest, ChunksWrittenBeforeTheCommitReplaceTheFileTogether) {
    const QString path = PathOf(u"out.txt"_qs);
    WriteFile(path, "earlier");
    AtomicFile file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("first "));
    ASSERT_TRUE(file.Write(""));
    ASSERT_TRUE(file.Write(QByteArray(100000, 'x')));
    EXPECT_EQ(ReadFile(path), "earlier") << "nothing shows before the commit";
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(path), "first " + QByteArray(100000, 'x'));
    EXPECT_EQ(Entries(), QStringList{u"out.txt"_qs});
}

TEST_F(AtomicFileTest, AnUncommittedFileLeavesTheTargetAndNoLitter) {
    const QString path = PathOf(u"out.txt"_qs);
    WriteFile(path, "earlier");
    {
        AtomicFile discarded(path);
        ASSERT_TRUE(discarded.Open());
        ASSERT_TRUE(discarded.Write("new"));
        discarded.Discard();
        EXPECT_FALSE(discarded.Commit());
    }
    {
        AtomicFile abandoned(path);
        ASSERT_TRUE(abandoned.Open());
        ASSERT_TRUE(abandoned.Write("new"));
    }
    EXPECT_EQ(ReadFile(path), "earlier");
    EXPECT_EQ(Entries(), QStringList{u"out.txt"_qs});
}

TEST_F(AtomicFileTest, KeepsTheReplacedFilesPermissions) {
    const QString path = PathOf(u"out.txt"_qs);
    WriteFile(path, "earlier");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    ASSERT_EQ(SaveTextFile(path, u"Da"_qs), std::nullopt);
    EXPECT_FALSE(QFileInfo(path).permissions().testAnyFlags(QFileDevice::ReadGroup |
                                                            QFileDevice::ReadOther));
}

// Names near the file system's limit of 255 bytes: the new file beside them must not pass it.
TEST_F(AtomicFileTest, AFileWithTheLongestNameCanBeReplaced) {
    for (const QString& name : {QString(251, u'x') + u".txt"_qs, QString(125, u'ж') + u".txt"_qs,
                                u"😀"_qs.repeated(62) + u".txt"_qs}) {
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString path = PathOf(name);
        WriteFile(path, "earlier");
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(SaveTextFile(path, u"Da"_qs), std::nullopt) << name.toStdString();
        EXPECT_EQ(ReadFile(path), "Da");
        EXPECT_EQ(Entries(), QStringList{name});
        QFile::remove(path);
    }
}

TEST_F(AtomicFileTest, ALinkToAFileKeepsItsPlaceAndTheFileIsReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"real"_qs));
    const QString target = PathOf(u"real/out.txt"_qs);
    const QString link = PathOf(u"link.txt"_qs);
    WriteFile(target, "earlier");
    if (!QFile::link(target, link))
        GTEST_SKIP() << "no symbolic links here";
    ASSERT_EQ(SaveTextFile(link, u"Da"_qs), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(target), "Da");
    EXPECT_EQ(Entries(), (QStringList{u"link.txt"_qs, u"real"_qs}));
    EXPECT_EQ(QDir(PathOf(u"real"_qs)).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"out.txt"_qs});
}

TEST_F(AtomicFileTest, LeftoversOfKilledSavesOntoTheFileAreRemovedAndNothingElse) {
    const QString path = PathOf(u"Velmorin.reg"_qs);
    WriteFile(path, "settings");
    // What a killed save leaves: the name the writer chose.
    {
        AtomicFile killed(path);
        ASSERT_TRUE(killed.Open());
        ASSERT_TRUE(killed.Write("half"));
        const QStringList during = Entries();
        ASSERT_EQ(during.size(), 2);
        for (const QString& name : during) {
            if (name != u"Velmorin.reg")
                QFile::copy(PathOf(name), PathOf(name + u".copy"_qs));
        }
    }
    for (const QString& name : Entries()) {
        if (name.endsWith(u".copy"))
            QFile::rename(PathOf(name), PathOf(name.chopped(5)));
    }
    const QStringList others = {u".Velmorin.reg~backup"_qs, u".Velmorin.reg~ABCDEF.tmp"_qs,
                                u".other.reg~abc123.tmp"_qs, u"Velmorin.reg.abc123"_qs};
    for (const QString& name : others)
        WriteFile(PathOf(name), "kept");
    ASSERT_EQ(Entries().size(), others.size() + 2);

    AtomicFile::RemoveLeftovers(path);
    QStringList expected = others + QStringList{u"Velmorin.reg"_qs};
    expected.sort();
    EXPECT_EQ(Entries(), expected);
}

} // namespace
} // namespace miravesk
