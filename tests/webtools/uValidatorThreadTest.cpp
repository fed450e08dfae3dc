// The coalescing worker: the first request is served at once, a burst is merged into one further
// run after the pause, a pause holds the job back, and a stop never waits for a job.

#include "webtools/uValidatorThread.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <atomic>

namespace
{
TEST(CoalescingWorkerTest, TheFirstRequestRunsAtOnceInTheOwnersThread)
{
    TValidatorThread worker(nullptr, 200);
    QThread* jobThread = nullptr;
    worker.SetJob([&] { jobThread = QThread::currentThread(); });
    worker.start();
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return worker.JobsRun() == 1; }));
    EXPECT_EQ(jobThread, QThread::currentThread());
    QTest::qWait(400);
    EXPECT_EQ(worker.JobsRun(), 1) << "no request came in meanwhile";
}

TEST(CoalescingWorkerTest, TheWorkStepRunsInTheWorkersThreadBetweenPrepareAndFinish)
{
    TValidatorThread worker(nullptr, 100);
    QThread* const owner = QThread::currentThread();
    QMutex lock;
    QStringList steps;
    const auto step = [&](const char* name) {
        const QMutexLocker locked(&lock);
        steps << QLatin1String(name);
    };
    const auto taken = [&] {
        const QMutexLocker locked(&lock);
        return steps;
    };
    std::atomic<QThread*> workThread = nullptr;
    std::atomic<bool> prepareAnswer = true;
    worker.SetSteps(
        [&] {
            EXPECT_EQ(QThread::currentThread(), owner);
            step("prepare");
            return prepareAnswer.load();
        },
        [&] {
            workThread = QThread::currentThread();
            // The owner's thread goes on meanwhile: nothing else of the run happens until later.
            QThread::msleep(50);
            step("work");
        },
        [&] {
            EXPECT_EQ(QThread::currentThread(), owner);
            step("finish");
        });
    worker.start();
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return taken().size() == 3; }));
    EXPECT_EQ(taken(), (QStringList{"prepare", "work", "finish"}));
    EXPECT_NE(workThread.load(), owner);
    EXPECT_EQ(workThread.load(), &worker);

    // Nothing to do: neither work nor finish.
    prepareAnswer = false;
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return worker.JobsRun() == 2; }));
    QTest::qWait(200);
    EXPECT_EQ(taken(), (QStringList{"prepare", "work", "finish", "prepare"}));
}

TEST(CoalescingWorkerTest, ABurstDuringAJobIsMergedIntoOneRunAfterThePause)
{
    TValidatorThread worker(nullptr, 300);
    int runs = 0;
    QElapsedTimer sinceFirst;
    qint64 secondAt = -1;
    worker.SetJob([&] {
        if (++runs == 1) {
            sinceFirst.start();
            // Requests while the job runs: typing goes on.
            for (int i = 0; i < 20; ++i)
                worker.Request();
        } else if (runs == 2) {
            secondAt = sinceFirst.elapsed();
        }
    });
    worker.start();
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return runs == 2; }));
    EXPECT_GE(secondAt, 250) << "the second run waits for the pause";
    QTest::qWait(700);
    EXPECT_EQ(runs, 2);
}

TEST(CoalescingWorkerTest, APausedWorkerRunsTheRequestAfterTheResume)
{
    TScanKeywordThread worker(nullptr, 50);
    int runs = 0;
    worker.SetJob([&] { ++runs; });
    worker.start();
    worker.Pause();
    worker.Request();
    QTest::qWait(200);
    EXPECT_EQ(runs, 0);
    worker.Resume();
    ASSERT_TRUE(WaitFor([&] { return runs == 1; }));
}

TEST(CoalescingWorkerTest, AFailingJobIsSwallowed)
{
    TValidatorThread worker(nullptr, 10);
    int runs = 0;
    worker.SetJob([&] {
        ++runs;
        throw std::runtime_error("scan failed");
    });
    worker.start();
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return runs == 1; }));
    worker.Request();
    ASSERT_TRUE(WaitFor([&] { return runs == 2; }));
}

TEST(CoalescingWorkerTest, DestroyingDoesNotWaitForAJobThatNeverRuns)
{
    bool ran = false;
    {
        TValidatorThread worker(nullptr, 10);
        worker.SetJob([&] { ran = true; });
        worker.start();
        worker.Request();
        // The job is handed to this thread's event loop, which does not turn before the end.
        QThread::msleep(50);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
} // namespace
