/*
 * Keeps the registered workers in a list without duplicates, plus a pause depth. Each pass over
 * them runs on a copy, skips any worker no longer registered and calls it through a wrapper that
 * drops any std::exception, so one failing worker never stops the rest.
 */
#include "documents/uBackgroundWorkers.h"

#include <exception>

namespace
{
template<typename Call>
void IgnoringErrors(Call call)
{
    try {
        call();
    } catch (const std::exception&) {
    }
}
} // namespace

void TBackgroundWorkers::Register(TPausableWorker* worker)
{
    if (!worker || m_workers.contains(worker))
        return;
    m_workers.append(worker);
    if (m_depth > 0)
        IgnoringErrors([worker] { worker->Pause(); });
}

void TBackgroundWorkers::Unregister(TPausableWorker* worker)
{
    m_workers.removeAll(worker);
}

bool TBackgroundWorkers::IsRegistered(const TPausableWorker* worker) const
{
    return m_workers.contains(worker);
}

void TBackgroundWorkers::Pause()
{
    // The post-increment lets only the call that takes the depth from 0 to 1 reach the workers; a
    // nested call (1 to 2) only counts.
    if (m_depth++ > 0)
        return;
    // A copy: a worker may unregister itself, or another, while it is told to pause.
    const QList<TPausableWorker*> workers = m_workers;
    for (TPausableWorker* worker : workers)
        if (m_workers.contains(worker))
            IgnoringErrors([worker] { worker->Pause(); });
}

void TBackgroundWorkers::Resume()
{
    // A resume at depth 0 is ignored, so the depth never goes below 0; only the step from 1 to 0
    // reaches the workers.
    if (m_depth == 0 || --m_depth > 0)
        return;
    const QList<TPausableWorker*> workers = m_workers;
    for (TPausableWorker* worker : workers)
        if (m_workers.contains(worker))
            IgnoringErrors([worker] { worker->Resume(); });
}
