#include "BatchProcess.h"

#include <QStringEncoder>

namespace miravesk::testing_support {
namespace {

QByteArray Utf8(const char8_t* text) {
    return QByteArray(reinterpret_cast<const char*>(text));
}

using BatchReverseTest = BatchProgramTest;

TEST_F(BatchReverseTest, ReadsLatinBackWithTheDictionaryKeepingLineBreaks) {
    const BatchRun run = Run({"-r", "--scheme", "icao-9303"},
                             "Eto obieiavlenie, Shchukin!\r\nZhizn i Linux.\n\nKrasnyi");
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, Utf8(u8"Это объявление, Щукин!\r\nЖизнь и Linux.\n\nКрасный"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
}

TEST_F(BatchReverseTest, ReportsGuessedWordsWithTheirLines) {
    const QString input = WriteFile(QStringLiteral("latin.txt"), "Ia esli\r\nvse\rKirpidonov\n");
    const BatchRun run = Run({"--reverse", "--report", "-s", "icao-9303", input});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Utf8(u8"Я если\r\nвсе\rКирпидонов\n"));
    // все or всё; a name the dictionary does not know, whose и might be й.
    EXPECT_EQ(run.err, (QStringLiteral("miravesk-recode: %1: line 2: guessed \"все\"\n"
                                       "miravesk-recode: %1: line 3: guessed \"Кирпидонов\"\n")
                            .arg(input))
                           .toUtf8());
}

TEST_F(BatchReverseTest, ReadsTheRulesFileAndTheEncodingsGiven) {
    const QString rules = WriteFile(QStringLiteral("rules.txt"), Utf8(u8"Щ=Xx\nщ=xx\nЖ=Q\nж=q\n"));
    const BatchRun run = Run({"-r", "--rules", rules, "-f", "UTF-8", "-t", "KOI8-R"}, "Xxuka, QUK");
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    QStringEncoder koi8("KOI8-R");
    EXPECT_EQ(run.out, QByteArray(koi8.encode(QStringLiteral("Щука, ЖУК"))));
}

// The context rules of the scheme or the rules file read back too: "ye" is Е at the start of a
// word and after a vowel or a sign, the middle dot parts letters, -ий and -ый are "y".
TEST_F(BatchReverseTest, ReadsTheContextRulesOfTheSchemeAndOfARulesFile) {
    const BatchRun scheme =
        Run({"-r", "--scheme", "bgn-pcgn"},
            Utf8(u8"Yelena, poyezd i pod\u201Dyezd.\nM\u00B7ER DET\u00B7SKIY Y\u00EBzh"));
    EXPECT_EQ(scheme.exitCode, 0) << scheme.err.constData();
    EXPECT_EQ(scheme.out, Utf8(u8"Елена, поезд и подъезд.\nМЭР ДЕТСКИЙ Ёж"));

    const QString rules =
        WriteFile(QStringLiteral("rules.txt"),
                  Utf8(u8"Й=Y\nй=y\nЫ=Y\nы=y\n-ый=y\nе после аоу, в начале слова=ye\n"));
    const BatchRun file = Run({"-r", "--rules", rules}, "Yeda, Novy poyezd, Novye Elki");
    EXPECT_EQ(file.exitCode, 0) << file.err.constData();
    EXPECT_EQ(file.out, Utf8(u8"Еда, Новый поезд, Новые Элки"));
}

TEST_F(BatchReverseTest, OptionsThatMakeNoSenseBackwardsAreRefused) {
    const QList<QStringList> commandLines = {
        {"-r", "--caps"},         {"-r", "--no-caps"}, {"-r", "--detect"},
        {"-r", "--list-schemes"}, {"--report"},        {"--report", "-r", "--clipboard"},
    };
    for (const QStringList& arguments : commandLines) {
        const BatchRun run = Run(arguments, "Shchuka");
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(u' ').toStdString();
    }
}

// Blocks end only between words, so a word is read whole however the input arrives.
TEST_F(BatchReverseTest, ALongInputReadsAsItsLines) {
    QByteArray latin;
    QByteArray expected;
    for (int i = 0; i < 40000; ++i) {
        latin += "Obieiavlenie o podieezde ";
        expected += Utf8(u8"Объявление о подъезде ");
    }
    const BatchRun run = Run({"-r", "-s", "icao-9303"}, latin);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, expected);
}

} // namespace
} // namespace miravesk::testing_support
