#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <memory>

// A program folder the tests may write into: windows keep their places and grid layouts as
// settings files beside the resources, so a test pointing the program at the tree's resources or
// at the build's program folder would rewrite shipped files. The copy holds the folder's files
// (report templates, skin pictures, help), not its programs or build files, and lives as long as
// the test program.
namespace testsupport {

// The build's program folder (build/programs), found from the test program's own place
// (build/tests/<folder>/tst_<folder>), so no build path is compiled into the tests.
inline QString builtProgramFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../programs")).absolutePath();
}

inline QString privateCopyOf(const QString &source)
{
    static QHash<QString, std::shared_ptr<QTemporaryDir>> copies;
    const QString from = QDir(source).absolutePath();
    if (auto it = copies.constFind(from); it != copies.constEnd())
        return it.value()->path();
    auto dir = std::make_shared<QTemporaryDir>();
    const QDir root(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString rel = root.relativeFilePath(f.filePath());
        if (rel.startsWith(QLatin1String("CMakeFiles/")) || rel.section(u'/', 0, 0).endsWith(QLatin1String("_autogen"))
            || f.isExecutable() || f.suffix() == QLatin1String("cmake") || rel == QLatin1String("CTestTestfile.cmake")
            || rel == QLatin1String("Makefile"))
            continue;
        const QString to = dir->filePath(rel);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(f.filePath(), to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    copies.insert(from, dir);
    return dir->path();
}

// The tree's resources folder as a program folder (report templates, skin pictures), copied.
inline QString sourceResourcesFolder()
{
    return privateCopyOf(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources")));
}

} // namespace testsupport
