// A pool made at first use with one thread fewer than the machine has cores. Threads sleep
// between jobs; a job's pieces are taken from a counter by the caller and by every thread
// that wakes in time, so a thread the system runs late delays nothing.
#include "platform/d3dx9/texture/parallel_bands.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane::texture {
namespace {

struct Job {
    const std::function<void(size_t)>* work;
    size_t count;
    std::atomic<size_t> next{0};
    std::atomic<size_t> completed{0};
    size_t takers = 0; // pool threads taking pieces; guarded by the pool's mutex
};

thread_local bool insideWork = false;

void TakePieces(Job& job)
{
    insideWork = true;
    for (size_t i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        (*job.work)(i);
        job.completed.fetch_add(1);
    }
    insideWork = false;
}

class BandPool {
public:
    BandPool()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        for (unsigned i = 1; i < cores; ++i) {
            threads.emplace_back([this] { Serve(); });
        }
    }

    ~BandPool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    void Run(size_t count, const std::function<void(size_t)>& work)
    {
        if (insideWork || threads.empty() || count < 2) {
            for (size_t i = 0; i < count; ++i) {
                work(i);
            }
            return;
        }
        std::lock_guard<std::mutex> oneJob(jobMutex);
        Job job;
        job.work = &work;
        job.count = count;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = &job;
            ++generation;
        }
        wake.notify_all();
        TakePieces(job);
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return job.completed.load() == count && job.takers == 0; });
        current = nullptr;
    }

private:
    void Serve()
    {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || (current != nullptr && generation != seen); });
            if (stopping) {
                return;
            }
            seen = generation;
            Job& job = *current;
            ++job.takers;
            lock.unlock();
            TakePieces(job);
            lock.lock();
            --job.takers;
            finished.notify_all();
        }
    }

    std::vector<std::thread> threads;
    std::mutex jobMutex; // one job at a time
    std::mutex mutex;    // guards current, generation, stopping and each job's takers
    std::condition_variable wake, finished;
    Job* current = nullptr;
    unsigned long generation = 0;
    bool stopping = false;
};

} // namespace

void ForEachBand(size_t count, const std::function<void(size_t)>& work)
{
    static BandPool pool;
    pool.Run(count, work);
}

} // namespace corvane::texture
