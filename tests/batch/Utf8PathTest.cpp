// UTF-8 input recoded into UTF-8 goes straight from the input's bytes to the output's; these
// tests hold it to the bytes that the way through UTF-16 writes, block edges, byte-order marks,
// line breaks and bytes that are not UTF-8 included.
#include "BatchProcess.h"

#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/TextReader.h"

#include <QStringList>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace miravesk::testing_support {
namespace {

constexpr qsizetype kReadBytes = 256 * 1024; // the program's reads from a file

QByteArray Utf8(const char8_t* text) {
    return QByteArray(reinterpret_cast<const char*>(text));
}

// The line a position of the text is on: CR LF, a lone CR and a lone LF each end one.
qint64 LineAt(QStringView text, qsizetype at) {
    qint64 line = 1;
    for (qsizetype k = 0; k < at; ++k) {
        if (text[k] == u'\r' || (text[k] == u'\n' && (k == 0 || text[k - 1] != u'\r')))
            ++line;
    }
    return line;
}

// What the program writes for a UTF-8 input read through UTF-16: the reader's text recoded as
// a whole (blocks end between words, so the whole is what they give), and the failure that
// bytes not valid in UTF-8 bring.
BatchRun ThroughUtf16(const QByteArray& input, const RecodingRules& rules, bool capitals,
                      bool encodingGiven, const QString& name) {
    TextReader reader(encodingGiven ? std::optional<Encoding>(Encoding::Utf8) : std::nullopt);
    QString text;
    QStringOutput output(text);
    const TextReader::Step step = reader.Read(input, true, output);
    EXPECT_EQ(reader.Verdict().encoding, Encoding::Utf8);
    const Recoder recoder(rules.table, rules.context, RecodeOptions{capitals});
    std::u16string recoded;
    recoder.AppendTo(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())),
                     recoded);
    BatchRun expected;
    expected.exitCode = 0;
    expected.out = QString::fromStdU16String(recoded).toUtf8();
    if (step.firstReplacement) {
        const qint64 bytes = reader.Verdict().replacedBytes;
        expected.exitCode = 1;
        expected.err = QStringLiteral("miravesk-recode: %1: line %2: not valid UTF-8 (%3 %4 "
                                      "replaced with U+FFFD)\n")
                           .arg(name)
                           .arg(LineAt(text, static_cast<qsizetype>(*step.firstReplacement)))
                           .arg(bytes)
                           .arg(bytes == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"))
                           .toUtf8();
    }
    return expected;
}

class Utf8PathTest : public BatchProgramTest {
protected:
    // Runs the program on the input from a file (reads of 256 KiB) and, unless `fileOnly`, from
    // standard input (reads as the pipe gives them, and the file itself redirected) and compares
    // each with the way through UTF-16.
    void ExpectAsThroughUtf16(const QByteArray& input, const QString& scheme, bool capitals,
                              bool encodingGiven, const std::string& label, bool fileOnly = false) {
        const Scheme* found = nullptr;
        for (const Scheme& each : Schemes()) {
            if (QString::fromLatin1(each.shortName.data(), qsizetype(each.shortName.size())) ==
                scheme)
                found = &each;
        }
        ASSERT_NE(found, nullptr) << scheme.toStdString();
        const RecodingRules rules = MakeSchemeRecodingRules(*found);
        QStringList arguments = {QStringLiteral("--scheme"), scheme,
                                 capitals ? QStringLiteral("--caps") : QStringLiteral("--no-caps")};
        if (encodingGiven)
            arguments << QStringLiteral("-f") << QStringLiteral("UTF-8");
        WriteFile(QStringLiteral("input.txt"), input);
        enum class From { File, Pipe, RedirectedFile };
        for (const From from : {From::File, From::Pipe, From::RedirectedFile}) {
            if (fileOnly && from != From::File)
                continue;
            const QString name =
                from == From::File ? QStringLiteral("input.txt") : QStringLiteral("-");
            const BatchRun expected = ThroughUtf16(input, rules, capitals, encodingGiven, name);
            const BatchRun run = from == From::File ? Run(arguments + QStringList{name})
                                 : from == From::Pipe
                                     ? Run(arguments, input)
                                     : RunOnFile(arguments, Path(QStringLiteral("input.txt")));
            const std::string where = label + ", " + scheme.toStdString() +
                                      (capitals ? ", caps" : "") +
                                      (from == From::File   ? ", file"
                                       : from == From::Pipe ? ", pipe"
                                                            : ", file on standard input");
            EXPECT_EQ(run.exitCode, expected.exitCode) << where << ": " << run.err.constData();
            EXPECT_EQ(run.err, expected.err) << where;
            ASSERT_TRUE(run.out == expected.out)
                << where << ": first difference at byte "
                << std::mismatch(run.out.begin(), run.out.end(), expected.out.begin(),
                                 expected.out.end())
                           .first -
                       run.out.begin();
        }
    }
};

// Russian text with capitals, words of one letter, compound words and line breaks of each kind.
QByteArray RussianLines(qsizetype size) {
    const QByteArray lines[] = {
        Utf8(u8"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n"),
        Utf8(u8"В субботу ЖУК и ЩУКА-2 ушли на СЕВЕРО-ЗАПАД; Юлия — нет.\n"),
        Utf8(u8"Я ЮЛИЯ, ёЖ, Ёж, ЁЖ «Эхо» № 5 😀 €\r"),
        Utf8(u8"подъезд, объявление, бельё, Йошкар-Ола, ВЬЮГА, воробьи, синий\n"),
        Utf8(u8"Чайковский_2 ВЕЛИКИЙ Ель е\u0301ль ЕЛЬ объём Объём ЪЕ ий ИЙ\n"),
    };
    QByteArray text;
    for (std::size_t index = 0; text.size() < size; ++index)
        text += lines[index % std::size(lines)];
    return text;
}

struct PathCase {
    const char* name;
    QByteArray input;
    bool encodingGiven;
};

// Each case with the built-in scheme, one with letters of several bytes and marks, and one with
// context rules, capital words on and off.
TEST_F(Utf8PathTest, WritesTheBytesOfTheWayThroughUtf16) {
    const QByteArray text = RussianLines(3 * kReadBytes + 777);
    // A letter of two bytes cut by each read, and a character of four.
    QByteArray cutLetters = text;
    for (int edge = 1; edge <= 3; ++edge) {
        cutLetters.replace(edge * kReadBytes - 1, 2, Utf8(u8"Ж"));
        cutLetters.replace(edge * kReadBytes + 100 - 2, 4, Utf8(u8"😀"));
    }
    QByteArray malformed = text;
    malformed.insert(kReadBytes + 1000, "\xD0");          // a lead byte alone
    malformed.insert(2 * kReadBytes - 1, "\xE2\x82");     // a character cut short by the read
    malformed.insert(2 * kReadBytes + 5000, "\xC0\xAF");  // an overlong form
    malformed.insert(3 * kReadBytes, "\xED\xA0\x80\xFF"); // a surrogate and a byte never used
    // CR LF pairs cut by each read, and lone CRs and LFs beside them, before a byte that is not
    // UTF-8: its line counts each pair once. Whole characters around each edge become ASCII.
    QByteArray cutBreaks = text;
    const auto isContinuation = [&cutBreaks](qsizetype at) {
        return (static_cast<unsigned char>(cutBreaks[at]) & 0xC0) == 0x80;
    };
    for (int edge = 1; edge <= 3; ++edge) {
        qsizetype from = edge * kReadBytes - 8;
        qsizetype to = edge * kReadBytes + 8;
        while (isContinuation(from))
            --from;
        while (isContinuation(to))
            ++to;
        QByteArray breaks(to - from, 'x');
        const qsizetype at = edge * kReadBytes - from;
        breaks.replace(at - 6, 3, "\r\r\n");
        breaks.replace(at - 1, 2, "\r\n");
        breaks.replace(at + 3, 3, "\n\n\r");
        cutBreaks.replace(from, to - from, breaks);
    }
    cutBreaks.insert(3 * kReadBytes + 200, "\xFF");
    QByteArray cutAtTheEnd = text;
    cutAtTheEnd += "\xD0";
    QByteArray asciiHead(300 * 1024, 'a');
    asciiHead += ' ' + text;
    const QByteArray bom = "\xEF\xBB\xBF";

    const PathCase cases[] = {
        {"text", text, false},
        {"text, encoding given", text, true},
        {"byte-order mark", bom + text, false},
        {"byte-order mark, encoding given", bom + text, true},
        {"byte-order marks inside", text.left(kReadBytes + 3) + bom + text + bom, false},
        {"letters across read edges", cutLetters, false},
        {"bytes that are not UTF-8", malformed, true},
        {"a letter cut at the end", cutAtTheEnd, true},
        {"line breaks across read edges", cutBreaks, true},
        {"a long ASCII start", asciiHead, false},
        {"a short text", Utf8(u8"ЖУК и жук\r\n"), false},
        {"an empty text", QByteArray(), true},
    };
    for (const PathCase& each : cases) {
        for (const char* scheme : {"default", "iso-9", "wikipedia"}) {
            for (const bool capitals : {false, true})
                ExpectAsThroughUtf16(each.input, QString::fromLatin1(scheme), capitals,
                                     each.encodingGiven, each.name);
        }
    }
}

// Every scheme, context rules included, capital words on and off, on a file whose reads cut
// letters, with byte-order marks inside it and bytes that are not UTF-8 at the read edges.
TEST_F(Utf8PathTest, EverySchemeWritesTheBytesOfTheWayThroughUtf16) {
    QByteArray text = "\xEF\xBB\xBF" + RussianLines(2 * kReadBytes + 999);
    text.replace(kReadBytes - 1, 2, Utf8(u8"Й"));
    text.insert(kReadBytes + 300, "\xEF\xBB\xBF");
    text.insert(2 * kReadBytes - 1, "\xD1");
    text.insert(2 * kReadBytes + 500, "\xE2\x82 \xFF");
    for (const Scheme& scheme : Schemes()) {
        for (const bool capitals : {false, true})
            ExpectAsThroughUtf16(
                text,
                QString::fromLatin1(scheme.shortName.data(), qsizetype(scheme.shortName.size())),
                capitals, false, "every scheme", true);
    }
}

// Random texts of Russian words and every other kind of character, with now and then bytes that
// are not UTF-8, in random schemes: as through UTF-16, and the same as the program writes for
// the same text given as UTF-16.
TEST_F(Utf8PathTest, RandomTextsInRandomSchemesAsThroughUtf16) {
    const std::vector<QString> pieces = {
        QStringLiteral("Жук"),  QStringLiteral("ЩУКА"), QStringLiteral("объявление"),
        QStringLiteral("ёЁ"),   QStringLiteral("Я"),    QStringLiteral("ий"),
        QStringLiteral("ый "),  QStringLiteral(" "),    QStringLiteral(" "),
        QStringLiteral("\r\n"), QStringLiteral("\n"),   QStringLiteral("\r"),
        QStringLiteral("-"),    QStringLiteral("_"),    QStringLiteral("'"),
        QStringLiteral("a1"),   QStringLiteral("Ї"),    QStringLiteral("\u0301"),
        QStringLiteral("€"),    QStringLiteral("😀"),    QStringLiteral("αΩ"),
        QStringLiteral("\t"),   QString(QChar(u'\0')),  QStringLiteral("«»")};
    const QByteArray notUtf8[] = {"\x80", "\xD0", "\xD1 ", "\xE2\x82", "\xF0\x9F\x98", "\xFF"};
    std::mt19937 random(20261216);
    for (int round = 0; round < 12; ++round) {
        QString text;
        const qsizetype size = round % 3 == 0 ? 4000 : 300'000 + qsizetype(random() % 400'000);
        while (text.size() < size) {
            if (random() % 3 == 0)
                text += QChar(char16_t(0x410 + random() % 64));
            else
                text += pieces[random() % pieces.size()];
        }
        QByteArray input = text.toUtf8();
        const bool broken = round % 4 == 1;
        if (broken) {
            for (int count = 0; count < 3; ++count)
                input.insert(qsizetype(random() % std::size_t(input.size())),
                             notUtf8[random() % std::size(notUtf8)]);
        }
        const Scheme& scheme = Schemes()[random() % Schemes().size()];
        const QString name =
            QString::fromLatin1(scheme.shortName.data(), qsizetype(scheme.shortName.size()));
        const bool capitals = random() % 2 == 0;
        ExpectAsThroughUtf16(input, name, capitals, true, "round " + std::to_string(round));
        if (broken)
            continue;
        QByteArray utf16 = "\xFF\xFE";
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const QStringList arguments = {QStringLiteral("--scheme"), name,
                                       capitals ? QStringLiteral("--caps")
                                                : QStringLiteral("--no-caps")};
        const BatchRun fromUtf16 = Run(arguments, utf16);
        ASSERT_EQ(fromUtf16.exitCode, 0) << fromUtf16.err.constData();
        EXPECT_TRUE(Run(arguments, input).out == fromUtf16.out) << "round " << round;
    }
}

} // namespace
} // namespace miravesk::testing_support
