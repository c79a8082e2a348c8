// The batch program's Russian translation is whole, and its man page lists the messages with the
// program's own English texts.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QString kTranslation =
    QStringLiteral(MIRAVESK_SOURCE_DIR "/batch/translations/miravesk-recode_ru.ts");
const QString kManPage = QStringLiteral(MIRAVESK_SOURCE_DIR "/dist/linux/miravesk-recode.1");

struct Message {
    QString context;
    QString source;
    QString translation;
    QString translationType; // "unfinished", "vanished", "obsolete", or empty when finished
};

QList<Message> ReadTranslation() {
    QFile file(kTranslation);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kTranslation.toStdString();
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.append({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            messages.last().translationType =
                xml.attributes().value(QStringLiteral("type")).toString();
            messages.last().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

TEST(BatchTranslation, EveryTextHasAFinishedTranslationWithTheSamePlaceholders) {
    const QList<Message> messages = ReadTranslation();
    ASSERT_FALSE(messages.isEmpty());
    for (const Message& message : messages) {
        SCOPED_TRACE(message.source.toStdString());
        EXPECT_TRUE(message.translationType.isEmpty()) << message.translationType.toStdString();
        EXPECT_FALSE(message.translation.trimmed().isEmpty());
        EXPECT_EQ(Placeholders(message.translation), Placeholders(message.source))
            << message.translation.toStdString();
    }
}

// A message as the man page writes it, the words in italics standing for what it names.
QString ManPageText(QString line) {
    static const QRegularExpression italics(QStringLiteral("\\\\fI.*?\\\\fR"));
    line.replace(italics, QStringLiteral("%"));
    line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    line.replace(QStringLiteral("\\(aq"), QStringLiteral("'"));
    line.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    return line;
}

// The messages of the man page's DIAGNOSTICS: each follows a bullet.
QSet<QString> ManPageMessages() {
    QFile file(kManPage);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << kManPage.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QSet<QString> messages;
    bool inDiagnostics = false;
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        if (lines[index].startsWith(QStringLiteral(".SH ")))
            inDiagnostics = lines[index] == QStringLiteral(".SH DIAGNOSTICS");
        else if (inDiagnostics && lines[index] == QStringLiteral(".IP \\(bu 2"))
            messages.insert(ManPageText(lines[index + 1]));
    }
    return messages;
}

TEST(BatchTranslation, TheManPageListsEveryMessageAsTheProgramWordsIt) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QSet<QString> program;
    for (const Message& message : ReadTranslation()) {
        if (message.context == u"miravesk-recode")
            program.insert(QString(message.source).replace(placeholder, QStringLiteral("%")));
    }
    const QSet<QString> manPage = ManPageMessages();
    for (const QString& text : program)
        EXPECT_TRUE(manPage.contains(text)) << "not in the man page: " << text.toStdString();
    for (const QString& text : manPage)
        EXPECT_TRUE(program.contains(text)) << "not a message: " << text.toStdString();
}

} // namespace
