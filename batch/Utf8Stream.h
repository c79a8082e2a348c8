#pragma once

// UTF-8 input recoded straight into UTF-8 output as it comes, without Qt: the batch program's
// common case takes this from its first block, and the way through UTF-16 switches to it once it
// finds the input to be UTF-8.

#include "miravesk/Utf8Recoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace miravesk::batch {

// Large enough that per-block costs vanish, small enough to stay in the cache.
inline constexpr std::size_t kReadBlockBytes = 256 * 1024;

// A word longer than this (in UTF-16 units) is cut all the same, so that memory stays bounded;
// no text of words is anywhere near it.
inline constexpr std::size_t kLongestWholeWord = 4 * 1024 * 1024;

// Units of a block, grown as needed and never cleared: every unit in use is written before it
// is read, so zero-filling would only cost time.
template <typename Unit> class GrowingBuffer {
public:
    Unit* data() { return units_.get(); }
    std::size_t size() const { return size_; }
    std::basic_string_view<Unit> view() const { return {units_.get(), size_}; }

    // Makes room for `count` units after those in use and returns where they start.
    Unit* Room(std::size_t count) {
        if (size_ + count > capacity_) {
            const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
            auto grown = std::make_unique_for_overwrite<Unit[]>(capacity);
            std::copy_n(units_.get(), size_, grown.get());
            units_ = std::move(grown);
            capacity_ = capacity;
        }
        return units_.get() + size_;
    }
    void End(const Unit* end) { size_ = static_cast<std::size_t>(end - units_.get()); }
    void Append(std::basic_string_view<Unit> units) {
        End(std::copy(units.begin(), units.end(), Room(units.size())));
    }
    void Clear() { size_ = 0; }
    // Drops the first `count` units, keeping the rest at the start.
    void DropFront(std::size_t count) {
        std::copy(units_.get() + count, units_.get() + size_, units_.get());
        size_ -= count;
    }

private:
    std::unique_ptr<Unit[]> units_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Line breaks in `text`: its LFs and CRs less its CR LF pairs.
std::int64_t LineBreaksIn(std::u16string_view text);
std::int64_t LineBreaksIn(std::string_view text);

// Counts line breaks as the window's Open does: CR LF, a lone CR and a lone LF each count once.
// A CR at the end of one piece and an LF at the start of the next make one break. The pieces are
// UTF-16 text or UTF-8 bytes, whose line breaks are the same.
class LineCounter {
public:
    template <typename Char> void Add(std::basic_string_view<Char> text) {
        if (text.empty())
            return;
        breaks_ += LineBreaksIn(text) - (lastWasCr_ && text.front() == Char('\n') ? 1 : 0);
        lastWasCr_ = text.back() == Char('\r');
    }
    // The line that the next character is on, with `before` still to come.
    template <typename Char> std::int64_t LineAfter(std::basic_string_view<Char> before) const {
        LineCounter counter = *this;
        counter.Add(before);
        return counter.breaks_ + 1;
    }

private:
    std::int64_t breaks_ = 0;
    bool lastWasCr_ = false;
};

// The input's lines so far, and where its first bytes that are not valid were.
struct InputLines {
    LineCounter counter;
    std::optional<std::int64_t> firstReplacementLine;
    std::int64_t replacedBytes = 0; // on the UTF-8 path; the reader counts its own
};

// UTF-8 input that waits for the rest of its word or character, recoded by a Utf8Recoder. Bytes
// that are not UTF-8 become U+FFFD as the reader's do: one for the longest start of a
// character, or one byte.
class Utf8Stream {
public:
    // With `wholeWords`, blocks end only between words (capitals in capital words, context
    // rules).
    Utf8Stream(const Utf8Recoder& recoder, bool wholeWords)
        : recoder_(recoder), wholeWords_(wholeWords) {}

    // Room for `count` more input bytes, and the taking of `count` bytes written there.
    char* ReadSpace(std::size_t count) { return waiting_.Room(count); }
    void Took(std::size_t count) { waiting_.End(waiting_.data() + waiting_.size() + count); }
    void Append(std::string_view bytes) { waiting_.Append(bytes); }

    // Recodes what is ready of the waiting input (all of it `atEnd`) and returns the bytes to
    // write, valid until the next call.
    std::string_view Recode(bool atEnd, InputLines& lines);

private:
    std::size_t CutPoint(std::string_view text) const;

    const Utf8Recoder& recoder_;
    bool wholeWords_;
    GrowingBuffer<char> waiting_;
    GrowingBuffer<char> recoded_;
};

} // namespace miravesk::batch
