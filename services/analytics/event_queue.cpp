/*
 * Keeps event lines in numbered segment files until they are delivered. append() adds to the
 * newest segment under writeMutex_, and rollIfFull() closes that segment and starts the next. On
 * the delivery side readBatch() collects events from the cursor on, and acknowledge() moves the
 * cursor past them, which also deletes the segments left behind. The cursor is kept in a file, so
 * a restart goes on from there, and a batch sent but not acknowledged is sent again. The cursor
 * and the list of closed segments have no lock, so everything except append() belongs on one
 * thread at a time.
 */
#include "services/analytics/event_queue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/data_directory.h"

namespace analytics {
namespace {

// These files share the folder with the segments; segmentNumber() gives 0 for their names, so
// open() never takes them for events.
constexpr const char* kCursorFile = "delivered";
constexpr const char* kDropCountFile = "dropped";
constexpr const char* kRejectedFile = "rejected.jsonl";
// Read beyond a batch's byte budget, so the line that crosses it is read whole.
constexpr std::uint64_t kReadSlack = 64 * 1024;

// "events-000012.jsonl" -> 12; 0 for any other name.
std::uint64_t segmentNumber(const std::string& name) {
    unsigned long long number = 0;
    int used = 0;
    // %n is reached only when ".jsonl" matched, and comparing it with the length refuses a longer
    // name: "events-000012.jsonl.new" gives 0. So 0 can never be a real segment.
    if (std::sscanf(name.c_str(), "events-%llu.jsonl%n", &number, &used) == 1 &&
        static_cast<std::size_t>(used) == name.size()) {
        return number;
    }
    return 0;
}

std::string segmentName(std::uint64_t number) {
    char name[40];
    std::snprintf(name, sizeof name, "events-%06llu.jsonl", static_cast<unsigned long long>(number));
    return name;
}

// False when the file cannot be opened, with `out` left as it was, or when a read fails, with
// `out` holding only the part read so far.
bool readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return got == 0;
}

// Bytes [offset, offset + length) of a file.
bool readRange(const std::string& path, std::uint64_t offset, std::uint64_t length, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.resize(length);
    std::uint64_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got <= 0) break;
        done += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    out.resize(done);
    // A file shorter than the range counts as a failure, although `out` keeps the bytes that were
    // there.
    return done == length;
}

}  // namespace

// At least one event per segment: with 0, rollIfFull() would start another file at every call,
// even while the current one is empty.
EventQueue::EventQueue(std::string folder, std::size_t eventsPerSegment, engine::ErrorSink log)
    : folder_(engine::withoutTrailingSlash(std::move(folder))),
      eventsPerSegment_(std::max<std::size_t>(1, eventsPerSegment)), log_(std::move(log)) {
    open();
}

EventQueue::~EventQueue() {
    if (writeFd_ >= 0) {
        ::fdatasync(writeFd_);
        ::close(writeFd_);
    }
    // A run that queued nothing leaves no empty segment behind.
    if (currentLines_ == 0) ::unlink(pathOf(currentNumber_).c_str());
}

void EventQueue::report(const std::string& line) const { engine::reportError(log_, line); }

std::string EventQueue::pathOf(std::uint64_t number) const { return folder_ + "/" + segmentName(number); }

// Rebuilds the state from the folder: reads the cursor, checks and counts every older segment,
// then opens a new one for this run. Files of earlier runs are never appended to.
void EventQueue::open() {
    std::string error;
    if (!engine::createDirectories(folder_, error)) report("analytics: cannot make the queue folder: " + error);

    std::vector<std::uint64_t> numbers;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::uint64_t n = segmentNumber(entry->d_name)) numbers.push_back(n);
        ::closedir(dir);
    }
    // The directory is listed in no fixed order. closed_ must be ascending, because nextSegment()
    // takes the first larger number and moveCursor() deletes from the front.
    std::sort(numbers.begin(), numbers.end());

    // The cursor: "segment offset". Without a readable one, everything on disk is sent again.
    bool haveCursor = false;
    std::string cursorText;
    if (readWhole(folder_ + "/" + kCursorFile, cursorText)) {
        unsigned long long segment = 0, offset = 0;
        if (std::sscanf(cursorText.c_str(), "%llu %llu", &segment, &offset) == 2 && segment > 0) {
            // The file holds no line index; it is counted again below, when the cursor's segment
            // is read.
            cursor_ = {segment, offset, 0};
            haveCursor = true;
        } else {
            report("analytics: the delivery cursor is unreadable; the queue is sent again from its start");
        }
    }

    for (std::uint64_t number : numbers) {
        const std::string path = pathOf(number);
        if (haveCursor && number < cursor_.segment) {  // delivered before a crash could delete it
            ::unlink(path.c_str());
            continue;
        }
        std::string text;
        if (!readWhole(path, text)) {
            report("analytics: cannot read " + segmentName(number) + ": " + std::strerror(errno));
            // The file stays on disk but is not in closed_, so this run does not deliver it. Its
            // number still counts towards the newest one below.
            continue;
        }
        // The length up to and including the last line end. For "{a}\n{b" that is 4 of 6 bytes,
        // and the 2 bytes of the torn event are cut off.
        std::size_t complete = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        if (complete < text.size()) {
            report("analytics: skipped a torn event at the end of " + segmentName(number));
            if (::truncate(path.c_str(), static_cast<off_t>(complete)) != 0)
                report("analytics: cannot cut the torn event off " + segmentName(number) + ": " + std::strerror(errno));
            // Done even when the file could not be cut: the segment's byte count then ends at the
            // last whole line, and walk() reads no further than that.
            text.resize(complete);
        }
        Segment segment{number, complete, static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'))};
        if (segment.lines == 0) {
            ::unlink(path.c_str());
            continue;
        }
        if (haveCursor && number == cursor_.segment) {
            // A cursor in the middle of a line (a damaged file) goes back to the line's start.
            std::uint64_t offset = std::min<std::uint64_t>(cursor_.offset, complete);
            while (offset > 0 && text[offset - 1] != '\n') --offset;
            cursor_.offset = offset;
            cursor_.lineIndex = static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + offset, '\n'));
        }
        closed_.push_back(segment);
    }

    // The cursor counts too, because its segment may already be deleted. With an empty folder and
    // the cursor in segment 7 the new file is 8; a file numbered 1 would be removed as delivered
    // at the next start.
    const std::uint64_t newest = std::max(numbers.empty() ? 0 : numbers.back(), cursor_.segment);
    currentNumber_ = newest + 1;
    writeFd_ = ::open(pathOf(currentNumber_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (writeFd_ < 0) report("analytics: cannot open " + pathOf(currentNumber_) + ": " + std::strerror(errno));

    // A cursor whose segment is gone starts at the oldest segment still there.
    bool cursorSegmentKept =
        std::any_of(closed_.begin(), closed_.end(), [&](const Segment& s) { return s.number == cursor_.segment; });
    if (!cursorSegmentKept) cursor_ = {closed_.empty() ? currentNumber_.load() : closed_.front().number, 0, 0};
    // Going through moveCursor() steps off a segment that was already delivered to its end, and
    // saves the corrected position.
    moveCursor(cursor_);
}

// The size that may be read, not the size of the file: append() raises the count only after a
// whole line is written, so a reader never meets half of one. An unknown number gives 0, which
// walk() treats as finished.
std::uint64_t EventQueue::bytesOf(std::uint64_t number) const {
    if (number == currentNumber_) return currentBytes_.load(std::memory_order_acquire);
    for (const Segment& s : closed_)
        if (s.number == number) return s.bytes;
    return 0;
}

std::uint64_t EventQueue::linesOf(std::uint64_t number) const {
    if (number == currentNumber_) return currentLines_.load(std::memory_order_acquire);
    for (const Segment& s : closed_)
        if (s.number == number) return s.lines;
    return 0;
}

std::uint64_t EventQueue::nextSegment(std::uint64_t number) const {
    for (const Segment& s : closed_)
        if (s.number > number) return s.number;
    return currentNumber_;
}

// May be called from several threads. The line must not contain a line end itself, or it would be
// counted as one event and read back as two.
bool EventQueue::append(std::string_view line) {
    char end = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&end, 1}};
    const std::size_t total = line.size() + 1;
    std::lock_guard lock(writeMutex_);
    if (writeFd_ < 0) return false;
    // The line and its end go out in one call, with no copy made to join them.
    ssize_t wrote = ::writev(writeFd_, parts, 2);
    if (wrote == static_cast<ssize_t>(total)) {
        currentBytes_.fetch_add(total, std::memory_order_release);
        currentLines_.fetch_add(1, std::memory_order_release);
        writeFailed_ = false;
        return true;
    }
    // A short write sets no errno, so it is reported as a full disk.
    const int error = wrote < 0 ? errno : ENOSPC;
    // A part of a line would glue itself to the next one: take it back.
    if (wrote > 0 && ::ftruncate(writeFd_, static_cast<off_t>(currentBytes_.load())) != 0) {
        report("analytics: cannot take back a partly written event; the queue is closed for this run");
        ::close(writeFd_);
        writeFd_ = -1;
    }
    // Only the first of a run of failures is reported; the next success arms the report again.
    if (!writeFailed_) report(std::string("analytics: cannot queue events: ") + std::strerror(error));
    writeFailed_ = true;
    return false;
}

// Lines from the cursor on, unreadable ones included. With the cursor after 40 of 100 lines in
// segment 3, 100 lines in segment 4 and 7 in the current segment 5, that is 60 + 100 + 7 = 167.
std::size_t EventQueue::pendingCount() const {
    std::uint64_t pending = linesOf(cursor_.segment) - std::min(linesOf(cursor_.segment), cursor_.lineIndex);
    for (const Segment& s : closed_)
        if (s.number > cursor_.segment) pending += s.lines;
    if (currentNumber_ > cursor_.segment) pending += currentLines_.load(std::memory_order_acquire);
    return static_cast<std::size_t>(pending);
}

// Steps over lines from `at` and returns the position reached; cursor_ itself does not move. With
// `events` it joins the readable ones with commas and counts only those in `taken`. Without it
// every line counts and maxBytes sets no limit, which is how dropOldest() uses it.
QueuePosition EventQueue::walk(QueuePosition at, std::size_t maxEvents, std::size_t maxBytes, std::string* events,
                               std::size_t* taken, std::size_t* walked) const {
    *taken = 0;
    if (walked != nullptr) *walked = 0;
    // The byte limit is tested before a line is added, so the last one may pass it: at 990 of 1000
    // bytes a 300-byte event still goes in, making 1291 with its comma.
    while (*taken < maxEvents && (events == nullptr || events->size() < maxBytes)) {
        const std::uint64_t limit = bytesOf(at.segment);
        if (at.offset >= limit) {
            if (at.segment == currentNumber_) break;
            at = {nextSegment(at.segment), 0, 0};
            continue;
        }
        // Read about as much as the batch can take, not the rest of the segment; a longer
        // line than that is read whole.
        const std::uint64_t remaining = limit - at.offset;
        // For a 256 KB batch this reads at most 327680 bytes at a time; dropOldest() passes 0 and
        // gets 65537.
        std::uint64_t want = std::min<std::uint64_t>(remaining, std::max<std::size_t>(maxBytes, 1) + kReadSlack);
        std::string text;
        bool read = readRange(pathOf(at.segment), at.offset, want, text);
        while (read && want < remaining && text.find('\n') == std::string::npos) {
            want = std::min<std::uint64_t>(remaining, want * 2);
            read = readRange(pathOf(at.segment), at.offset, want, text);
        }
        if (!read) {
            // No line can start at the largest offset, so this key marks the whole segment and
            // never clashes with the key of a single bad line.
            const auto key = std::make_pair(at.segment, std::uint64_t(-1));
            if (reportedDamage_.insert(key).second)
                report("analytics: cannot read " + segmentName(at.segment) + "; it is tried again later");
            break;
        }
        const std::uint64_t chunkStart = at.offset;
        std::size_t start = 0;
        while (*taken < maxEvents && (events == nullptr || events->size() < maxBytes)) {
            const std::size_t end = text.find('\n', start);
            // A line cut off by the end of the chunk is not lost: at.offset still points to its
            // start, and the next pass reads from there.
            if (end == std::string::npos) break;
            const std::string_view line(text.data() + start, end - start);
            if (events != nullptr) {
                // Anything but a JSON object would spoil the joined batch. Such a line is left out
                // but still stepped over below, so it cannot block the queue, and it is reported
                // once however often the batch is read again.
                if (nlohmann::json::accept(line) && !line.empty() && line.front() == '{') {
                    if (!events->empty()) events->push_back(',');
                    events->append(line);
                    ++*taken;
                } else if (reportedDamage_.insert({at.segment, at.offset}).second) {
                    report("analytics: skipped an unreadable event in " + segmentName(at.segment));
                }
            } else {
                ++*taken;
            }
            at.offset += end - start + 1;
            ++at.lineIndex;
            if (walked != nullptr) ++*walked;
            start = end + 1;
        }
        if (*taken >= maxEvents || (events != nullptr && events->size() >= maxBytes)) break;
        if (at.offset == chunkStart) break;  // no complete line: nothing more to take here
    }
    return at;
}

// Changes nothing in the queue, so after a failed delivery the same events can be read again.
QueueBatch EventQueue::readBatch(std::size_t maxEvents, std::size_t maxBytes) const {
    QueueBatch batch;
    batch.end = walk(cursor_, maxEvents, maxBytes, &batch.events, &batch.count, &batch.lines);
    return batch;
}

// Offsets restart in each segment, so the segment is compared first: offset 10 in segment 4 is
// ahead of offset 9000 in segment 3. A batch the cursor has already passed, for example through
// dropOldest(), changes nothing. A batch with no readable event can still end further on, and
// acknowledging it skips the bad lines.
void EventQueue::acknowledge(const QueueBatch& batch) {
    const bool ahead = batch.end.segment > cursor_.segment ||
                       (batch.end.segment == cursor_.segment && batch.end.offset > cursor_.offset);
    if (ahead) moveCursor(batch.end);
}

// Returns how many lines really went, which is fewer than `count` when the queue runs out or a
// segment cannot be read.
std::size_t EventQueue::dropOldest(std::size_t count) {
    std::size_t dropped = 0;
    moveCursor(walk(cursor_, count, 0, nullptr, &dropped));
    return dropped;
}

void EventQueue::moveCursor(QueuePosition to) {
    // A cursor at the end of a finished segment moves to the next one, so that segment can go.
    while (to.segment != currentNumber_ && to.offset >= bytesOf(to.segment)) to = {nextSegment(to.segment), 0, 0};
    cursor_ = to;
    // Saved before any file is deleted: a crash in between leaves only segments below the cursor,
    // which open() removes.
    writeCursor();
    while (!closed_.empty() && closed_.front().number < cursor_.segment) {
        ::unlink(pathOf(closed_.front().number).c_str());
        closed_.pop_front();
    }
}

bool EventQueue::writeAtomically(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/" + name;
    const std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure, so a cut text never replaces the good file; the rename
    // then swaps in the complete one in a single step.
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());  // a full disk leaves no empty file behind
    errno = error;
    return false;
}

void EventQueue::writeCursor() {
    char text[64];
    std::snprintf(text, sizeof text, "%llu %llu\n", static_cast<unsigned long long>(cursor_.segment),
                  static_cast<unsigned long long>(cursor_.offset));
    const bool written = writeAtomically(kCursorFile, text);
    if (!written && !cursorWriteFailed_)
        report(std::string("analytics: cannot record what was delivered: ") + std::strerror(errno));
    cursorWriteFailed_ = !written;
}

// Gives the default count when the file is missing or does not hold both a number and an id. The
// id is read up to the first space and to 95 characters, so one that is empty, longer or has
// spaces does not come back as written.
DropCount EventQueue::readDropCount() const {
    std::string text;
    DropCount count;
    if (!readWhole(folder_ + "/" + kDropCountFile, text)) return count;
    unsigned long long total = 0;
    char id[96] = {};
    if (std::sscanf(text.c_str(), "%llu %95s", &total, id) == 2) count = {total, id};
    return count;
}

bool EventQueue::writeDropCount(const DropCount& count) {
    const bool written = writeAtomically(kDropCountFile, std::to_string(count.total) + " " + count.id + "\n");
    if (!written && !dropCountWriteFailed_)
        report(std::string("analytics: cannot record how many events were dropped: ") + std::strerror(errno));
    dropCountWriteFailed_ = !written;
    return written;
}

void EventQueue::setAside(std::string_view line) {
    const std::string path = folder_ + "/" + kRejectedFile;
    std::string kept;
    // The result is not needed: before the first refused event there is no file, and `kept` simply
    // stays empty.
    readWhole(path, kept);
    kept.append(line);
    kept.push_back('\n');
    // Only the newest are kept: a collector that refuses everything fills no disk.
    std::size_t lines = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n'));
    std::size_t from = 0;
    // Each round moves `from` past one more line. If two were kept, "a\nb\nc\n" would give from =
    // 2 and leave "b\nc\n".
    while (lines > kRejectedKept) {
        from = kept.find('\n', from) + 1;
        --lines;
    }
    if (!writeAtomically(kRejectedFile, kept.substr(from)))
        report(std::string("analytics: cannot keep a refused event: ") + std::strerror(errno));
}

// The new file is opened before the lock is taken, so append() waits only for the swap. If it
// cannot be opened, the full segment goes on taking events and the next call tries again.
void EventQueue::rollIfFull() {
    if (currentLines_.load(std::memory_order_acquire) < eventsPerSegment_) return;
    const std::uint64_t next = currentNumber_ + 1;
    int fd = ::open(pathOf(next).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        report("analytics: cannot open " + pathOf(next) + ": " + std::strerror(errno));
        return;
    }
    int old = -1;
    Segment finished;
    {
        // append() uses the descriptor and the counts together, so they must change together;
        // otherwise a line could be counted for the wrong segment.
        std::lock_guard lock(writeMutex_);
        old = writeFd_;
        writeFd_ = fd;
        finished = {currentNumber_, currentBytes_.load(), currentLines_.load()};
        currentBytes_ = 0;
        currentLines_ = 0;
        currentNumber_ = next;
    }
    if (old >= 0) {
        ::fdatasync(old);  // a finished segment is on the disk before anything relies on it
        ::close(old);
    }
    // Until this line the old segment is neither current nor in closed_, and bytesOf() would give
    // 0 for it, so no walk() or moveCursor() may run in between.
    closed_.push_back(finished);
}

}  // namespace analytics
