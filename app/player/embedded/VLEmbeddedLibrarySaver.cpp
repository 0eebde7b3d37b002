#include "VLEmbeddedLibrarySaver.h"

#include "VLEmbeddedLibraryFile.h"
#include "thread/VLMainThread.h"

#include <QDir>
#include <QFileInfo>
#include <thread>

struct VLEmbeddedLibrarySaver::Job {
    QString path;
    VLEmbeddedLibrarySnapshot snapshot;
    Done done;
    QString error; // written by the worker, read after it was joined
    std::thread worker;
};

VLEmbeddedLibrarySaver::VLEmbeddedLibrarySaver(VLMainThread& mainThread) : mMainThread(mainThread)
{
}

VLEmbeddedLibrarySaver::~VLEmbeddedLibrarySaver()
{
    if (mJob)
        mJob->worker.join();
}

void VLEmbeddedLibrarySaver::start(QString path, VLEmbeddedLibrarySnapshot snapshot, Done done)
{
    Q_ASSERT(!mJob);
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->snapshot = std::move(snapshot);
    job->done = std::move(done);
    mJob = job;
    // The worker holds the job by pointer only (the job owns the thread and outlives it: it is
    // joined before the job goes); the hand-off holds it weakly, so a saver that is gone, or a
    // job already finished by wait(), makes it do nothing.
    job->worker = std::thread([this, raw = job.get(), weak = std::weak_ptr<Job>(job)] {
        try {
            QDir().mkpath(QFileInfo(raw->path).absolutePath());
            VLEmbeddedLibraryFile::write(raw->path, raw->snapshot);
        } catch (const std::exception& e) {
            raw->error = QString::fromUtf8(e.what());
        }
        raw->snapshot = {}; // its memory goes with the worker, not on the main thread
        mMainThread.perform(
            [this, weak] {
                if (auto job = weak.lock())
                    finish(job);
            },
            false);
    });
}

void VLEmbeddedLibrarySaver::wait()
{
    while (mJob)
        finish(mJob);
}

void VLEmbeddedLibrarySaver::finish(std::shared_ptr<Job> job)
{
    if (job != mJob)
        return;
    job->worker.join();
    mJob.reset();
    job->done(job->error);
}
