// Pausing the background workers around file operations: nested pauses reach the workers once,
// a failing worker does not keep the others from pausing.

#include "documents/uBackgroundWorkers.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// Counts every Pause and Resume call before the optional throw, so a call that failed still shows
// as having reached the worker.
class TCountingWorker : public TPausableWorker
{
public:
    void Pause() override
    {
        ++Pauses;
        if (Fails)
            throw std::runtime_error("cannot pause");
    }
    void Resume() override
    {
        ++Resumes;
        if (Fails)
            throw std::runtime_error("cannot resume");
    }
    int Pauses = 0;
    int Resumes = 0;
    bool Fails = false;
};

TEST(BackgroundWorkersTest, OnlyTheOutermostPauseAndResumeReachTheWorkers)
{
    TBackgroundWorkers workers;
    TCountingWorker worker;
    workers.Register(&worker);
    {
        // Only the first of the nested pauses reaches the worker; closing the inner one leaves the
        // worker paused until the outer scope ends.
        const TWorkerPause outer(workers);
        EXPECT_EQ(worker.Pauses, 1);
        {
            const TWorkerPause inner(workers);
            EXPECT_EQ(worker.Pauses, 1);
        }
        EXPECT_EQ(worker.Resumes, 0) << "the outer operation is still running";
        EXPECT_TRUE(workers.IsPaused());
    }
    EXPECT_EQ(worker.Resumes, 1);
    EXPECT_FALSE(workers.IsPaused());
    // A Resume with no pause open must not reach the worker.
    workers.Resume();
    EXPECT_EQ(worker.Resumes, 1) << "a resume without a pause does nothing";
}

TEST(BackgroundWorkersTest, AFailingWorkerIsIgnoredAndLateOrLeavingWorkersStayBalanced)
{
    TBackgroundWorkers workers;
    TCountingWorker failing;
    failing.Fails = true;
    TCountingWorker first;
    TCountingWorker late;
    workers.Register(&failing);
    workers.Register(&first);
    // Registering the same worker a second time must not make it pause twice.
    workers.Register(&first);
    workers.Pause();
    // The failing worker comes first and throws, yet first still pauses, so one worker's exception
    // must not stop the rest.
    EXPECT_EQ(failing.Pauses, 1);
    EXPECT_EQ(first.Pauses, 1) << "registered once";

    workers.Register(&late);
    EXPECT_EQ(late.Pauses, 1) << "joins paused, so the coming resume finds it paused";
    workers.Unregister(&failing);
    workers.Resume();
    EXPECT_EQ(first.Resumes, 1);
    EXPECT_EQ(late.Resumes, 1);
    EXPECT_EQ(failing.Resumes, 0) << "no longer registered";
    EXPECT_FALSE(workers.IsRegistered(&failing));
}

} // namespace
