// The analytics queue on disk: events as JSON lines in numbered segment files
// (events-000001.jsonl, ...) in one folder, and a cursor file, "delivered", naming the first
// event not yet acknowledged (segment number and byte offset).
//
// - append (any thread) writes the whole line with one system call before it returns, so the
//   event is in the kernel's hands: a crash or kill of the game afterwards loses nothing.
// - Everything else is called by one thread at a time (the service serialises it): reading
//   batches from the cursor, moving the cursor past what a collector acknowledged (a temporary file renamed over
//   the old one, so a crash leaves either cursor, never half of one) and deletes the segments
//   left behind. Events after the cursor are only ever sent again after a crash between a post
//   and the cursor's move.
// - Each run appends to a fresh segment, and the worker starts a new one when the current one
//   is full, so earlier segments never change. Opening the folder cuts a torn last line (a
//   write cut short by a crash) off an earlier segment, with one log line.
// - Beside the queue: the count of events dropped and not yet reported ("dropped"), and the
//   events a collector refused for good ("rejected.jsonl", the newest kRejectedKept of them).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/error_sink.h"

namespace analytics {

// A place in the queue: a segment, a byte offset at the start of a line, and how many lines of
// that segment come before it.
struct QueuePosition {
    std::uint64_t segment = 0;
    std::uint64_t offset = 0;
    std::uint64_t lineIndex = 0;
};

struct QueueBatch {
    std::string events;  // the events' lines joined by commas: the elements of a JSON array
    std::size_t count = 0;
    std::size_t lines = 0;  // lines walked over, damaged ones included
    QueuePosition end;  // just after the last line taken
};

// The running total of dropped events that no collector has heard of yet, with the id its
// counter event goes out under (a new id whenever the total changes).
struct DropCount {
    std::uint64_t total = 0;
    std::string id;
};

class EventQueue {
public:
    static constexpr std::size_t kRejectedKept = 1000;

    // `log` is called from whichever thread notices a problem; it must be safe from any thread.
    EventQueue(std::string folder, std::size_t eventsPerSegment, engine::ErrorSink log);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Any thread. `line` is one line of JSON without its line end. False when the disk refused
    // it (reported once until a write succeeds again).
    bool append(std::string_view line);

    // --- the worker's side ---
    // Events after the cursor.
    std::size_t pendingCount() const;
    // Up to maxEvents events (and about maxBytes of text) from the cursor on. A line that is not
    // a JSON object (a damaged file) is skipped and reported once.
    QueueBatch readBatch(std::size_t maxEvents, std::size_t maxBytes) const;
    // The collector has the batch: the cursor moves past it (never back: events dropped while
    // it was posted stay dropped).
    void acknowledge(const QueueBatch& batch);
    // Moves the cursor past the oldest `count` events without sending them; returns how many.
    std::size_t dropOldest(std::size_t count);
    // Starts a new segment once the current one holds eventsPerSegment events.
    void rollIfFull();

    // The drop count as last written ({0, ""} when none was).
    DropCount readDropCount() const;
    // Written atomically; false (reported once until it works again) when the disk refused.
    bool writeDropCount(const DropCount& count);
    // Keeps an event the collector refused in rejected.jsonl, with the newest ones before it.
    void setAside(std::string_view line);

    const std::string& folder() const { return folder_; }
    QueuePosition cursor() const { return cursor_; }

private:
    struct Segment {
        std::uint64_t number = 0;
        std::uint64_t bytes = 0;
        std::uint64_t lines = 0;
    };

    void open();
    std::string pathOf(std::uint64_t number) const;
    std::uint64_t bytesOf(std::uint64_t number) const;
    std::uint64_t linesOf(std::uint64_t number) const;
    // The segment after `number` that still exists (the current one last).
    std::uint64_t nextSegment(std::uint64_t number) const;
    // Walks from `from` over up to maxEvents lines; appends readable ones to `events` if given.
    QueuePosition walk(QueuePosition from, std::size_t maxEvents, std::size_t maxBytes, std::string* events,
                       std::size_t* taken, std::size_t* walked = nullptr) const;
    void moveCursor(QueuePosition to);
    void writeCursor();
    // Writes `text` to `name` in the folder through a temporary file renamed over it.
    bool writeAtomically(const std::string& name, const std::string& text);
    void report(const std::string& line) const;

    std::string folder_;
    std::size_t eventsPerSegment_;
    engine::ErrorSink log_;

    std::deque<Segment> closed_;  // oldest first; no longer written
    QueuePosition cursor_;
    mutable std::set<std::pair<std::uint64_t, std::uint64_t>> reportedDamage_;
    bool cursorWriteFailed_ = false;
    bool dropCountWriteFailed_ = false;

    // The segment being written. The worker reads its committed size; append advances it.
    std::mutex writeMutex_;
    int writeFd_ = -1;
    std::atomic<std::uint64_t> currentNumber_{0};
    std::atomic<std::uint64_t> currentBytes_{0};
    std::atomic<std::uint64_t> currentLines_{0};
    bool writeFailed_ = false;  // under writeMutex_
};

}  // namespace analytics
