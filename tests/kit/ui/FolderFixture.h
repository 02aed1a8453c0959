/*
 * Builds a small folder tree on disk before each test and offers lookups over a FolderView shown
 * on it. SetUp makes the folders and empty files in a temporary folder; root() and path() turn
 * relative names into the paths that nodes are compared by. The tests use findNode() to reach a
 * node by its path and childNames() to compare one level in sibling order.
 */
#pragma once

#include "kit/ui/FolderView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A small folder tree in a temporary folder:
//   a/a1  a/a2  b/b1  c  .hidden/  file1.txt  file2.JPEG  file3.cs
class FolderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"a/a1", "a/a2", "b/b1", "c", ".hidden"})
            ASSERT_TRUE(QDir(root()).mkpath(QString::fromUtf8(folder)));
        for (const char* file : {"file1.txt", "file2.JPEG", "file3.cs"}) {
            QFile out(path(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }
    }

    QString root() const { return m_dir.path(); }
    QString path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }

    // Sees just the nodes the view walks, so a folder that exists on disk still gives null while
    // its parent has not been filled.
    static FolderViewNode* findNode(const FolderView& view, const QString& path)
    {
        for (FolderViewNode* node = view.GetFirstItem(); node; node = view.GetNextItem(node))
            if (node->Path() == path)
                return node;
        return nullptr;
    }

    static QStringList childNames(const FolderViewNode* node)
    {
        QStringList names;
        for (const FolderViewNode* child = node->Child(); child; child = child->NextSibling())
            names.append(child->DisplayName());
        return names;
    }

private:
    QTemporaryDir m_dir;
};
