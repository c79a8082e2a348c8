#include "CommandLine.h"

#include "Messages.h"

#include <QCommandLineParser>

#include <algorithm>
#include <initializer_list>

namespace miravesk::batch {
namespace {

struct Options {
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              translate("miravesk-recode --help",
                                        "Write to FILE instead of standard output (- is standard "
                                        "output); the file is replaced only when all went well."),
                              translate("miravesk-recode --help", "FILE")};
    QCommandLineOption scheme{
        {QStringLiteral("s"), QStringLiteral("scheme")},
        translate("miravesk-recode --help",
                  "Recode with the published scheme NAME (see --list-schemes)."),
        translate("miravesk-recode --help", "NAME")};
    QCommandLineOption rules{
        QStringLiteral("rules"),
        translate("miravesk-recode --help",
                  "Recode with the scheme file FILE, as the rules dialog saves it."),
        translate("miravesk-recode --help", "FILE")};
    QCommandLineOption caps{QStringLiteral("caps"),
                            translate("miravesk-recode --help",
                                      "Words in capitals get their replacements in capitals.")};
    QCommandLineOption noCaps{
        QStringLiteral("no-caps"),
        translate("miravesk-recode --help", "Every letter keeps its replacement as it stands.")};
    QCommandLineOption from{
        {QStringLiteral("f"), QStringLiteral("from")},
        translate("miravesk-recode --help", "Read the input in encoding ENC (default: detected)."),
        translate("miravesk-recode --help", "ENC")};
    QCommandLineOption to{
        {QStringLiteral("t"), QStringLiteral("to")},
        translate("miravesk-recode --help", "Write in encoding ENC (default: UTF-8)."),
        translate("miravesk-recode --help", "ENC")};
    QCommandLineOption listSchemes{
        QStringLiteral("list-schemes"),
        translate("miravesk-recode --help", "List the schemes: short and display name.")};
    QCommandLineOption detect{
        QStringLiteral("detect"),
        translate("miravesk-recode --help",
                  "Print \"FILE: ENCODING\" for each input and recode nothing.")};
    QCommandLineOption clipboard{
        QStringLiteral("clipboard"),
        translate("miravesk-recode --help", "Recode the clipboard's text in place.")};
    QCommandLineOption reverse{{QStringLiteral("r"), QStringLiteral("reverse")},
                               translate("miravesk-recode --help",
                                         "Read Latin text back into Cyrillic by the scheme, "
                                         "choosing among readings with the Russian dictionary.")};
    QCommandLineOption report{QStringLiteral("report"),
                              translate("miravesk-recode --help",
                                        "With --reverse: list the words whose reading was a "
                                        "guess, with their lines, on standard error.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translate("miravesk-recode --help", "Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")},
                               translate("miravesk-recode --help", "Show the version and exit.")};

    QList<QCommandLineOption> All() const {
        return {output,      scheme, rules,     caps,    noCaps, from, to,
                listSchemes, detect, clipboard, reverse, report, help, version};
    }
};

constexpr qsizetype kHelpWidth = 79;

// `text` in lines of at most kHelpWidth characters, each after `indent` blanks but the first,
// which goes on after `start`.
QString Wrapped(QString start, const QString& text, qsizetype indent) {
    QString out = std::move(start);
    qsizetype column = out.size();
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            out += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (column > indent) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + u'\n';
}

// The help in the messages' language; QCommandLineParser's own would be English, as it
// translates through the application object that this program has not got.
QString HelpText(const Options& options) {
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& option : options.All()) {
        QStringList names;
        for (const QString& name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString written = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            written += QStringLiteral(" <%1>").arg(option.valueName());
        rows.append({written, option.description()});
    }
    rows.append({translate("miravesk-recode --help", "FILE"),
                 translate("miravesk-recode --help", "Text to recode.")});
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    const qsizetype indent = 2 + width + 2;
    const auto row = [indent](const std::pair<QString, QString>& each) {
        return Wrapped(QStringLiteral("  ") + each.first.leftJustified(indent - 2), each.second,
                       indent);
    };
    QString text =
        translate("miravesk-recode --help", "Usage: miravesk-recode [options] [FILE...]") + u'\n' +
        Wrapped({},
                translate("miravesk-recode --help",
                          "Transliterates Russian text into Latin letters, with the rules of the "
                          "Miravesk window."),
                0) +
        Wrapped({},
                translate("miravesk-recode --help",
                          "Without FILE, or when FILE is -, reads standard input."),
                0) +
        u'\n' + translate("miravesk-recode --help", "Options:") + u'\n';
    for (qsizetype index = 0; index + 1 < rows.size(); ++index)
        text += row(rows[index]);
    return text + u'\n' + translate("miravesk-recode --help", "Arguments:") + u'\n' +
           row(rows.constLast());
}

// Why the parser refused the command line, in the messages' language. The parser words it in
// English, naming the option between quotes.
QString ParseError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.constFirst();
        return translate("miravesk-recode", "unknown option '%1'")
            .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    const QString error = parser.errorText();
    const qsizetype open = error.indexOf(u'\'');
    const qsizetype close = error.lastIndexOf(u'\'');
    const QString option =
        open >= 0 && close > open ? error.mid(open + 1, close - open - 1) : QString();
    if (error.startsWith(u"Missing value after"))
        return translate("miravesk-recode", "missing value after '%1'").arg(option);
    if (error.startsWith(u"Unexpected value after"))
        return translate("miravesk-recode", "unexpected value after '%1'").arg(option);
    return error;
}

} // namespace

std::optional<Request> ParseCommandLine(const QStringList& arguments, QString& error) {
    Options options;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(options.All());
    if (!parser.parse(arguments)) {
        error = ParseError(parser);
        return std::nullopt;
    }

    Request request;
    request.helpText = HelpText(options);
    if (parser.isSet(options.help)) {
        request.action = Request::Action::Help;
        return request;
    }
    if (parser.isSet(options.version)) {
        request.action = Request::Action::Version;
        return request;
    }
    for (const QCommandLineOption* single :
         {&options.output, &options.scheme, &options.rules, &options.from, &options.to}) {
        if (parser.values(*single).size() > 1) {
            error = translate("miravesk-recode", "--%1 given more than once")
                        .arg(single->names().constLast());
            return std::nullopt;
        }
    }

    const int actions = int{parser.isSet(options.listSchemes)} + int{parser.isSet(options.detect)} +
                        int{parser.isSet(options.clipboard)};
    if (actions > 1) {
        error = translate("miravesk-recode",
                          "--list-schemes, --detect and --clipboard exclude each other");
        return std::nullopt;
    }
    if (parser.isSet(options.listSchemes))
        request.action = Request::Action::ListSchemes;
    else if (parser.isSet(options.detect))
        request.action = Request::Action::Detect;
    else if (parser.isSet(options.clipboard))
        request.action = Request::Action::Clipboard;

    if (parser.isSet(options.scheme) && parser.isSet(options.rules)) {
        error = translate("miravesk-recode", "--scheme and --rules exclude each other");
        return std::nullopt;
    }
    if (parser.isSet(options.caps) && parser.isSet(options.noCaps)) {
        error = translate("miravesk-recode", "--caps and --no-caps exclude each other");
        return std::nullopt;
    }
    request.inputs = parser.positionalArguments();
    request.output = parser.value(options.output);
    if (parser.isSet(options.output) && request.output.isEmpty()) {
        error = translate("miravesk-recode", "--output needs a file name (- for standard output)");
        return std::nullopt;
    }
    if (request.output == QLatin1StringView("-"))
        request.output.clear(); // as other tools take it; ./- names a file called "-"
    request.scheme = parser.value(options.scheme);
    request.rulesFile = parser.value(options.rules);
    if (parser.isSet(options.caps) || parser.isSet(options.noCaps))
        request.capitalWords = parser.isSet(options.caps);

    const bool recodesFiles = request.action == Request::Action::Recode;
    const bool recodes = recodesFiles || request.action == Request::Action::Clipboard;
    const bool readsFiles = recodesFiles || request.action == Request::Action::Detect;
    // The first option, in the order given, that the action has no use for, or else a FILE.
    std::optional<QString> unused;
    for (const QString& name : parser.optionNames()) {
        const auto isOneOf = [&name](std::initializer_list<const QCommandLineOption*> group) {
            return std::any_of(group.begin(), group.end(), [&name](const QCommandLineOption* each) {
                return each->names().contains(name);
            });
        };
        if ((!recodesFiles && isOneOf({&options.output, &options.from, &options.to})) ||
            (!recodes &&
             isOneOf({&options.scheme, &options.rules, &options.caps, &options.noCaps}))) {
            unused = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            break;
        }
    }
    if (!unused && !readsFiles && !request.inputs.isEmpty())
        unused = translate("miravesk-recode", "FILE '%1'").arg(request.inputs.constFirst());
    if (unused) {
        error =
            translate("miravesk-recode", "%1 does not go with %2")
                .arg(*unused, request.action == Request::Action::Detect      ? u"--detect"
                              : request.action == Request::Action::Clipboard ? u"--clipboard"
                                                                             : u"--list-schemes");
        return std::nullopt;
    }
    for (const QCommandLineOption* option : {&options.from, &options.to}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<Encoding> encoding = EncodingByName(parser.value(*option));
        if (!encoding) {
            QStringList known;
            for (const Encoding supported : SupportedEncodings())
                known.append(EncodingName(supported));
            error = translate("miravesk-recode", "unknown encoding '%1' (known: %2)")
                        .arg(parser.value(*option), known.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        if (option == &options.from)
            request.fromEncoding = *encoding;
        else
            request.toEncoding = *encoding;
    }
    request.reverse = parser.isSet(options.reverse);
    request.reportGuesses = parser.isSet(options.report);
    if (request.reverse && (!recodes || request.capitalWords.has_value())) {
        const QString unusedByReverse =
            request.capitalWords
                ? (*request.capitalWords ? QStringLiteral("--caps") : QStringLiteral("--no-caps"))
            : request.action == Request::Action::Detect ? QStringLiteral("--detect")
                                                        : QStringLiteral("--list-schemes");
        error = translate("miravesk-recode", "%1 does not go with --reverse").arg(unusedByReverse);
        return std::nullopt;
    }
    if (request.reportGuesses && (!request.reverse || !recodesFiles)) {
        error = translate("miravesk-recode", "--report goes only with --reverse on files");
        return std::nullopt;
    }
    if (request.inputs.isEmpty() && readsFiles)
        request.inputs.append(QStringLiteral("-"));
    return request;
}

} // namespace miravesk::batch
