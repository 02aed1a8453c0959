#include "search/LeftFolders.h"

#include "WalkTestSupport.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

// Workers that get no processor time (a held pool stands for them) must not let the left folders'
// descriptors pile up: a walk a hundred thousand folders deep would run out of them.
TEST(LeftFolders, FoldersLeftWhileTheWorkersStandStillAreClosedByTheLeavingThreadBeyondOneBatch)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.path());
    WorkerPool pool(2);
    LeftFolders left;
    const int openBefore = OpenDescriptorCount();
    int mostOpen = 0;
    {
        const WorkerPoolHold hold(pool);
        for (int i = 0; i < 200; ++i) {
            UniqueFd fd(open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ASSERT_GE(fd.get(), 0);
            left.Leave(std::move(fd), nullptr, pool);
            mostOpen = std::max(mostOpen, OpenDescriptorCount() - openBefore);
        }
        left.CloseAll(pool);
        EXPECT_EQ(OpenDescriptorCount(), openBefore);
    }
    EXPECT_LE(mostOpen, 20);
}

}  // namespace
