#include "QuickRecode.h"

#include "LauncherSystemCalls.h"
#include "Utf8Stream.h"

#include "miravesk/Schemes.h"
#include "miravesk/Utf.h"
#include "miravesk/Utf8Recoder.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string_view>

namespace miravesk::batch {
namespace {

using namespace launcher;

// The user's settings, in the folder of configuration files; while it is there, only the module
// knows the rules.
constexpr char kSettingsFileName[] = "Velmorin.reg";

// The bytes the module judges an input's encoding by, and how many control characters make it
// look binary at the most (fewer never do).
constexpr std::size_t kJudgedBytes = 64 * 1024;
constexpr std::size_t kFewestControlsOfBinary = 8;

struct QuickRequest {
    const char* input = "-";
    const char* scheme = nullptr;
    std::optional<bool> capitalWords;
};

bool IsUtf8(std::string_view text) {
    return ForEachUtf8CodePoint(text, [](char32_t) {});
}

// Only the command lines whose meaning is plain without the module's parser; anything else (an
// option of another kind, a second input, a form of writing an option that the parser reads in
// its own way) is the module's.
std::optional<QuickRequest> ParseQuickRequest(int argc, char** argv) {
    QuickRequest request;
    bool inputGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--caps" || argument == "--no-caps") {
            if (request.capitalWords)
                return std::nullopt;
            request.capitalWords = argument == "--caps";
        } else if (argument == "-s" || argument == "--scheme") {
            if (request.scheme != nullptr || index + 1 == argc)
                return std::nullopt;
            request.scheme = argv[++index];
        } else if (argument.starts_with("--scheme=")) {
            if (request.scheme != nullptr)
                return std::nullopt;
            request.scheme = argv[index] + std::string_view("--scheme=").size();
        } else if (argument.empty() || (argument.front() == '-' && argument != "-") || inputGiven ||
                   !IsUtf8(argument)) {
            return std::nullopt;
        } else {
            request.input = argv[index];
            inputGiven = true;
        }
    }
    if (request.scheme != nullptr && (*request.scheme == '\0' || *request.scheme == '-'))
        return std::nullopt;
    return request;
}

bool IsBinaryControl(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
            byte != '\r' && byte != 0x1B) ||
           byte == 0x7F;
}

// Whether the module, given these first bytes of an input (`whole` when the input ends with
// them), surely reads it as UTF-8 text from its first byte: no byte-order mark, a character
// beyond ASCII among the bytes it judges, all of them UTF-8, and too few control characters to
// look binary. Anything less sure is left to the module.
bool SurelyUtf8Text(std::string_view start, bool whole) {
    if (start.starts_with("\xEF\xBB\xBF") || start.starts_with("\xFF\xFE") ||
        start.starts_with("\xFE\xFF"))
        return false;
    std::string_view judged = start.substr(0, std::min(start.size(), kJudgedBytes));
    if (std::none_of(judged.begin(), judged.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }))
        return false;
    if (!whole || judged.size() < start.size())
        judged = WithoutCutUtf8Character(judged);
    const auto controls = std::count_if(judged.begin(), judged.end(), [](char byte) {
        return IsBinaryControl(static_cast<unsigned char>(byte));
    });
    return static_cast<std::size_t>(controls) < kFewestControlsOfBinary && IsUtf8(judged);
}

// An input of the common case, closed on the way out (standard input stays open).
class QuickInput {
public:
    explicit QuickInput(const char* name) {
        if (std::string_view(name) == "-") {
            start_ = StandardInputFilePosition();
            if (start_)
                descriptor_ = kStandardInput;
        } else if (const std::optional<int> opened = OpenRegularFile(name)) {
            descriptor_ = *opened;
        }
    }
    ~QuickInput() {
        if (descriptor_ >= 0 && descriptor_ != kStandardInput)
            Close(descriptor_);
    }
    QuickInput(const QuickInput&) = delete;
    QuickInput& operator=(const QuickInput&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    // Leaves the input to the module: standard input goes back to where it was.
    bool GiveBack() const { return !start_ || RewindStandardInput(*start_); }

private:
    int descriptor_ = -1;
    std::optional<std::int64_t> start_;
};

} // namespace

QuickOutcome TryQuickRecode(int argc, char** argv) {
    const std::optional<QuickRequest> request = ParseQuickRequest(argc, argv);
    if (!QuickPathAvailable() || !request)
        return {};
    // The saved rules count unless the command line names both the scheme and the capitals.
    if ((request->scheme == nullptr || !request->capitalWords) &&
        !SettingsFileSurelyAbsent(kSettingsFileName))
        return {};
    RecodingRules rules{MakeDefaultRules(), {}};
    if (request->scheme != nullptr) {
        const Scheme* const scheme = FindScheme(request->scheme);
        if (scheme == nullptr)
            return {};
        rules = MakeSchemeRecodingRules(*scheme);
    }
    const bool capitalWords = request->capitalWords.value_or(false);
    const std::optional<Utf8Recoder> recoder =
        Utf8Recoder::Make(rules.table, rules.context, RecodeOptions{capitalWords});
    if (!recoder)
        return {};
    const QuickInput input(request->input);
    if (!input.IsOpen())
        return {};

    // Once bytes of standard input are read, they must go back for the module to take it.
    const auto leave = [&input, &request]() -> QuickOutcome {
        if (input.GiveBack())
            return {};
        return {true, QuickFailure{QuickFailure::Kind::ReadFailed, request->input, 0, 0, EIO}};
    };

    Utf8Stream stream(*recoder, capitalWords || !rules.context.empty());
    char* const first = stream.ReadSpace(kReadBlockBytes);
    std::size_t firstBytes = 0;
    bool atEnd = false;
    int error = 0;
    while (firstBytes < kReadBlockBytes && !atEnd) {
        const std::int64_t count =
            ReadSome(input.Descriptor(), first + firstBytes, kReadBlockBytes - firstBytes, error);
        if (count < 0)
            return leave(); // the module reads it again and says why it fails
        atEnd = count == 0;
        firstBytes += static_cast<std::size_t>(count);
    }
    if (!SurelyUtf8Text(std::string_view(first, firstBytes), atEnd))
        return leave();
    stream.Took(firstBytes);

    WidenStandardOutputPipe(kStandardPipeBytes);
    InputLines lines;
    for (;;) {
        const std::string_view recoded = stream.Recode(atEnd, lines);
        if (!WriteAll(kStandardOutput, recoded.data(), recoded.size(), error))
            return {true,
                    QuickFailure{QuickFailure::Kind::WriteFailed, request->input, 0, 0, error}};
        if (atEnd)
            break;
        const std::int64_t count =
            ReadSome(input.Descriptor(), stream.ReadSpace(kReadBlockBytes), kReadBlockBytes, error);
        if (count < 0)
            return {true,
                    QuickFailure{QuickFailure::Kind::ReadFailed, request->input, 0, 0, error}};
        stream.Took(static_cast<std::size_t>(count));
        atEnd = count == 0;
    }
    if (lines.firstReplacementLine)
        return {true, QuickFailure{QuickFailure::Kind::NotValidUtf8, request->input,
                                   *lines.firstReplacementLine, lines.replacedBytes, 0}};
    return {true, std::nullopt};
}

} // namespace miravesk::batch
