// The coalescing worker: the first request is served at once, a burst is merged into one further
// run after the pause, a pause holds the job back, and a stop never waits for a job.

#include "webtools/uValidatorThread.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QThread>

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
