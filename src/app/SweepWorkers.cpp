// Worker processes of a battle sweep: a shared counter hands out battles, pipes carry the outcomes back.
#include "app/SweepWorkers.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

namespace app {
namespace {

/// Lives in memory shared by every worker: the offset of the next battle nobody has taken.
struct SharedCounter {
    std::atomic<int> next{0};
};
// An atomic that is not lock-free may guard its value with a lock in each process's own memory,
// which would not keep two workers from taking the same offset.
static_assert(std::atomic<int>::is_always_lock_free, "the counter is shared between processes");

// The parent's view of one child. A pid of -1 means already waited for, so EndWorkers skips it.
struct Worker {
    pid_t pid = -1;
    int fd = -1;         ///< read end of the worker's pipe; -1 once it reached its end
    std::string buffer;  ///< bytes read and not yet parsed
};

// A write may take only some of the bytes, so the loop goes on from `done`. An interrupted call is
// tried again; any other failure gives up with false, perhaps after part of the record has gone
// out.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// "<battle> <ok> <length>\n" and the text: a record stays whole whatever the text holds.
std::string Record(int battle, const SweepOutcome& outcome) {
    // Battle 7, played well with the text "win", becomes "7 1 3", a newline and "win". The length
    // counts bytes, so a newline inside the text cannot be taken for the end of the record.
    return std::to_string(battle) + " " + (outcome.mOk ? "1" : "0") + " " +
           std::to_string(outcome.mText.size()) + "\n" + outcome.mText;
}

/// Takes the first whole record off the buffer.
std::optional<std::pair<int, SweepOutcome>> TakeRecord(std::string& buffer) {
    const std::size_t eol = buffer.find('\n');
    // The header itself is still incomplete; the bytes stay in the buffer for the next read to
    // extend.
    if (eol == std::string::npos) return std::nullopt;
    int battle = 0;
    int ok = 0;
    std::size_t length = 0;
    const char* p = buffer.data();
    const char* end = p + eol;
    auto a = std::from_chars(p, end, battle);
    auto b = std::from_chars(a.ptr + 1, end, ok);
    auto c = std::from_chars(b.ptr + 1, end, length);
    if (a.ec != std::errc() || b.ec != std::errc() || c.ec != std::errc()) {
        buffer.clear();  // not ours: the worker's battles are reported missing
        return std::nullopt;
    }
    // The text has not fully arrived. With "7 1 3", a newline and "wi" buffered, eol is 5 and the
    // size 8, short of the 9 bytes needed, so nothing is taken yet.
    if (buffer.size() < eol + 1 + length) return std::nullopt;
    SweepOutcome outcome{ok == 1, buffer.substr(eol + 1, length)};
    buffer.erase(0, eol + 1 + length);
    return std::make_pair(battle, std::move(outcome));
}

[[noreturn]] void WorkerMain(int index, int first, int last, int fd, SharedCounter& counter,
                             const std::function<void(int)>& prepare,
                             const std::function<SweepOutcome(int)>& run) {
    prepare(index);
    for (;;) {
        // Taking and advancing are one atomic step, so no two workers get the same battle. For
        // 10..12 the offsets 0, 1, 2 give 10, 11, 12; a worker drawing 3 gets 13 and leaves the
        // loop.
        const int battle = first + counter.next.fetch_add(1);
        if (battle > last) break;
        const SweepOutcome outcome = run(battle);
        // A battle that failed is still sent, but its worker then ends; the counter leaves the
        // untaken battles to the other workers.
        if (!WriteAll(fd, Record(battle, outcome)) || !outcome.mOk) break;
    }
    close(fd);
    // The parent's objects (its temporary folder, its open files) are the parent's to clean up.
    _exit(0);
}

void EndWorkers(std::vector<Worker>& workers, bool kill) {
    // Read ends close before the waiting starts: a worker stuck writing to a full pipe would
    // otherwise never finish, and waitpid would wait for it forever.
    for (Worker& w : workers) {
        if (w.fd >= 0) close(w.fd);
        w.fd = -1;
        if (kill && w.pid > 0) ::kill(w.pid, SIGTERM);
    }
    for (Worker& w : workers) {
        if (w.pid <= 0) continue;
        while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        w.pid = -1;
    }
}

/// Reads what the workers sent until every pipe has ended or `deliver` asks to stop.
template <class Deliver>
void Collect(std::vector<Worker>& workers, Deliver deliver) {
    std::vector<pollfd> fds;
    char chunk[4096];
    for (;;) {
        // Rebuilt on each pass, since pipes leave the set as they end.
        fds.clear();
        for (const Worker& w : workers) {
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        }
        if (fds.empty()) return;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            const ssize_t n = read(w.fd, chunk, sizeof chunk);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // Zero bytes means that the write end is closed, normally because the worker has
            // exited. Marking the pipe -1 takes it out of later passes, and the loop returns once
            // none is left.
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                continue;
            }
            w.buffer.append(chunk, static_cast<std::size_t>(n));
            // One read can bring several records or only a piece of one; a piece stays in this
            // worker's own buffer, so records of different workers never mix.
            while (auto record = TakeRecord(w.buffer)) {
                if (!deliver(record->first, std::move(record->second))) return;
            }
        }
    }
}

}  // namespace

bool RunInWorkers(int first, int last, int jobs, const std::function<void(int worker)>& prepare,
                  const std::function<SweepOutcome(int battle)>& run,
                  const std::function<bool(int battle, const SweepOutcome&)>& emit) {
    const int count = last - first + 1;
    // An empty range, such as 5..4, counts as done without starting a process.
    if (count < 1) return true;
    // At least one worker and never more than there are battles: 8 jobs for 3 battles start 3.
    jobs = std::max(1, std::min(jobs, count));
    void* shared =
        mmap(nullptr, sizeof(SharedCounter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return false;
    // Built before the first fork, in a shared mapping that the children inherit, so they all
    // advance the same counter and not private copies.
    auto* counter = new (shared) SharedCounter();
    // fork copies unflushed output too, and a child flushing its copy would print it a second
    // time.
    std::cout.flush();
    std::cerr.flush();

    std::vector<Worker> workers;
    for (int i = 0; i < jobs; ++i) {
        int ends[2];
        // Fewer workers than asked for are enough, because battles are drawn from the counter and
        // not dealt out beforehand.
        if (pipe(ends) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            // Read ends inherited from earlier forks. If this child kept them open, an earlier
            // worker would not notice the parent closing its end and could stay blocked in a
            // write.
            for (const Worker& w : workers) close(w.fd);
            WorkerMain(i, first, last, ends[1], *counter, prepare, run);
        }
        // The parent must drop its write end, or the pipe would never report its end and Collect
        // would not return.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            break;
        }
        workers.push_back({pid, ends[0], {}});
    }
    if (workers.empty()) {
        munmap(shared, sizeof(SharedCounter));
        return false;
    }

    std::vector<std::optional<SweepOutcome>> outcomes(static_cast<std::size_t>(count));
    int nextToEmit = 0;
    bool stopped = false;
    Collect(workers, [&](int battle, SweepOutcome outcome) {
        // The slot index below is battle - first, so a number outside the range must not get that
        // far.
        if (battle < first || battle > last) return true;
        outcomes[static_cast<std::size_t>(battle - first)] = std::move(outcome);
        // Emits the unbroken run from the front. If 11 arrives before 10 in a sweep from 10, it
        // waits in slot 1; once 10 is in, both go out in order.
        while (nextToEmit < count && outcomes[static_cast<std::size_t>(nextToEmit)]) {
            if (!emit(first + nextToEmit, *outcomes[static_cast<std::size_t>(nextToEmit)])) {
                stopped = true;
                return false;
            }
            ++nextToEmit;
        }
        return true;
    });
    // Only a stopped sweep sends SIGTERM; otherwise the workers are left to end by themselves and
    // are just waited for.
    EndWorkers(workers, stopped);
    // Battles whose worker ended before sending them.
    while (!stopped && nextToEmit < count) {
        const int battle = first + nextToEmit;
        const std::size_t slot = static_cast<std::size_t>(nextToEmit);
        // An outcome that did arrive may still be waiting behind a missing one, so it is emitted
        // as it is and only the gaps become errors.
        const SweepOutcome outcome =
            outcomes[slot] ? *outcomes[slot] : SweepOutcome{false, "the worker playing it stopped"};
        if (!emit(battle, outcome)) break;
        ++nextToEmit;
    }
    counter->~SharedCounter();
    munmap(shared, sizeof(SharedCounter));
    return true;
}

}  // namespace app
