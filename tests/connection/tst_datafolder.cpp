// Where a run keeps its data: each start finds the right folder, fills a new one, or says in
// one plain message what is wrong before anything is written.
#include "common/AppPaths.h"
#include "connection/DataFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root may write anywhere: the checks run as an ordinary account so that permissions count.
class AsOrdinaryUser
{
public:
    // The ordinary account that the tree and the process are handed to when the test runs as root,
    // so that the write bits the layouts take away really refuse writes.
    static constexpr uid_t Nobody = 65534;
    // Acts only when the effective user is root. It gives the whole tree under the test root to
    // Nobody, then switches the effective group and user to Nobody. Otherwise it leaves everything
    // as it is.
    explicit AsOrdinaryUser(const QString &tree)
        : FRoot(geteuid() == 0)
    {
        if (!FRoot)
            return;
        // The root folder is handed over by itself, because the iterator below lists only the
        // entries beneath it.
        [[maybe_unused]] const int own = ::chown(QFile::encodeName(tree).constData(), Nobody, Nobody);
        // Hidden entries are included so that dot-folders such as home/.local are handed over too.
        // lchown changes a link itself rather than what it points to.
        QDirIterator entries(tree, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            [[maybe_unused]] const int owned
                = ::lchown(QFile::encodeName(entries.next()).constData(), Nobody, Nobody);
        [[maybe_unused]] const int set = setegid(Nobody) + seteuid(Nobody);
    }
    // Gives the effective ids back to root only if the constructor changed them, so that the
    // checks after the block run with the rights the test started with.
    ~AsOrdinaryUser()
    {
        if (FRoot) {
            [[maybe_unused]] const int back = seteuid(0) + setegid(0);
        }
    }

private:
    // Whether the process started as effective root; it decides both whether the ids are changed
    // and whether they are restored.
    bool FRoot;
};

// Makes any missing parent folders first, so a file deep inside a new folder can be written.
// Opening WriteOnly replaces what was there. The result is true only if every byte was written.
bool Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads tb_User from the SQLite file under a fixed connection name. A file that will not open
// gives an empty list.
QStringList UserNames(const QString &database)
{
    QStringList names;
    {
        // The inner block ends db and query before removeDatabase, so the connection is no longer
        // in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("datafolder"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select UserName from tb_User"), db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("datafolder"));
    return names;
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After every row, SetDataDirs is given an empty folder, so the next row does not start from
    // the folders this row set.
    void cleanup() { SetDataDirs(QString()); }

    // Layouts: "beside" makes bin/Data (a build), "named" a folder given by --data,
    // "named-missing" names one that is not there; "ro-*" takes the write bit away from the
    // folder (or its parent, for the user folders), "ro-db" from the database.
    void choosesAndPrepares_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("data");    // relative to the test's root
        QTest::addColumn<QString>("config");  // the folder of Config.ini
        QTest::addColumn<QString>("problem"); // the start of the message; empty: none
        // The kinds are stored as int so they fit an int column and compare with QCOMPARE.
        const int named = int(DataFolders::Kind::Named);
        const int beside = int(DataFolders::Kind::BesideExecutable);
        const int user = int(DataFolders::Kind::User);
        // No bin/Data and no named folder, so the user folders under home are chosen and must be
        // filled from the seed.
        QTest::newRow("installed, first start") << QStringList{} << user << "home/.local/share/piaofang"
                                                << "home/.config/piaofang"
                                                << "";
        // home loses its write bit, so .local/share/... cannot be created beneath it.
        QTest::newRow("installed, user folder cannot be made")
            << QStringList{"ro-home"} << user << "home/.local/share/piaofang"
            << "home/.config/piaofang"
            << "无法建立数据目录";
        QTest::newRow("portable: writable Data/ beside the program")
            << QStringList{"beside"} << beside << "bin/Data"
            << "bin/Data"
            << "";
        QTest::newRow("portable, read-only folder")
            << QStringList{"beside", "ro-beside"} << beside << "bin/Data"
            << "bin/Data"
            << "数据目录不能写入";
        QTest::newRow("portable, read-only database")
            << QStringList{"beside", "ro-db"} << beside << "bin/Data"
            << "bin/Data"
            << "数据库文件只读";
        // Both bin/Data and a named folder exist; the named one is expected to win.
        QTest::newRow("shared folder, new") << QStringList{"beside", "named"} << named << "shared"
                                            << "shared"
                                            << "";
        // The folder is named but never made. The choice still points at it, and the problem says
        // it is missing.
        QTest::newRow("shared folder, missing") << QStringList{"named-missing"} << named << "shared"
                                                << "shared"
                                                << "数据目录不存在";
        QTest::newRow("shared folder, read-only") << QStringList{"named", "ro-named"} << named << "shared"
                                                  << "shared"
                                                  << "数据目录不能写入";
    }

    void choosesAndPrepares()
    {
        QFETCH(QStringList, layout);
        QFETCH(int, where);
        QFETCH(QString, data);
        QFETCH(QString, config);
        QFETCH(QString, problem);
        // Removed with everything in it when the row ends, whatever the outcome.
        QTemporaryDir root;
        const QString r = root.path() + QLatin1Char('/');
        QDir().mkpath(r + "bin");
        QDir().mkpath(r + "home");
        // The build's database is only the copy source for bin/Data.
        TestAppDir build(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        if (layout.contains("beside")) {
            QDir().mkpath(r + "bin/Data");
            QVERIFY(QFile::copy(build.DatabasePath(), r + "bin/Data/Data.db"));
        }
        if (layout.contains("named"))
            QDir().mkpath(r + "shared");
        // The named place is empty unless the layout names one; the user places are always under
        // home.
        const DataFolderPlaces places{
            r + "bin",
            layout.contains("named") || layout.contains("named-missing") ? r + "shared" : QString(),
            r + "home/.local/share/piaofang", r + "home/.config/piaofang"};
        // Maps each layout word to the path it affects. Folders keep their read and search bits
        // for owner and others but lose write; the database file keeps only read.
        const QMap<QString, QString> readOnly{{"ro-home", "home"},
                                              {"ro-beside", "bin/Data"},
                                              {"ro-named", "shared"},
                                              {"ro-db", "bin/Data/Data.db"}};
        for (auto it = readOnly.begin(); it != readOnly.end(); ++it) {
            if (layout.contains(it.key()))
                QFile::setPermissions(r + it.value(), QFileInfo(r + it.value()).isDir()
                                                          ? QFile::ReadOwner | QFile::ExeOwner
                                                                | QFile::ReadOther | QFile::ExeOther
                                                          : QFile::ReadOwner | QFile::ReadOther);
        }

        // New folders are filled from the source tree's Data folder.
        const QString seed = SourcePath("Data");
        DataFolders folders;
        DataFolderProblem found;
        {
            // Only choosing and preparing run as the ordinary account; the comparisons after the
            // block run with the test's own rights.
            const AsOrdinaryUser ordinary(root.path());
            folders = ChooseDataFolders(places);
            found = PrepareDataFolders(folders, seed);
        }
        QCOMPARE(int(folders.Where), where);
        QCOMPARE(folders.Data, QDir::cleanPath(r + data));
        QCOMPARE(folders.Config, QDir::cleanPath(r + config));
        if (!problem.isEmpty()) {
            const QString text = DataFolderProblemText(found);
            // On failure the whole message is printed.
            QVERIFY2(text.startsWith(problem), qPrintable(text));
            // The operator is told which folder and what to do about it.
            QVERIFY2(text.contains(found.Path) && found.Path.startsWith(root.path()), qPrintable(text));
            QVERIFY2(text.contains("请"), qPrintable(text));
            // A refused start is not expected to leave files to check.
            return;
        }
        // On failure the problem's text and path are printed.
        QVERIFY2(!found.IsProblem(), qPrintable(found.Text + found.Path));
        // Every folder that is used holds a database with admin and the texts and templates.
        QVERIFY(UserNames(folders.Data + "/Data.db").contains("admin"));
        // The beside folder holds only the copied Data.db, so the shipped Config.ini, texts and
        // templates are looked for only in the folders this run filled.
        if (where != int(DataFolders::Kind::BesideExecutable)) {
            QVERIFY(QFileInfo::exists(folders.Config + "/Config.ini"));
            QVERIFY(QFileInfo::exists(folders.Data + "/Language/English.ini"));
            QVERIFY(!QDir(folders.Data + "/Template").entryList({"*.tpl"}).isEmpty());
            // The user's own copies are to be edited.
            QVERIFY(QFileInfo(folders.Data + "/Language/English.ini").isWritable());
        }
        // The program's paths follow the choice; the build's own Data/ is left alone.
        SetDataDirs(folders.Data, folders.Config);
        // The backslash form of a program path leads to the same file as the slash form.
        QCOMPARE(AppPath("Data\\Data.db"), folders.Data + "/Data.db");
        QCOMPARE(AppPath("Data/Config.ini"), folders.Config + "/Config.ini");
        QCOMPARE(AppPath("Data/Template"), folders.Data + "/Template");
        // When a build folder was present but another folder won, bin/Data must not receive a
        // Config.ini.
        if (layout.contains("beside") && where != int(DataFolders::Kind::BesideExecutable))
            QVERIFY(!QFileInfo::exists(r + "bin/Data/Config.ini"));
    }

    // A second start keeps what the first left: the user's database and edited texts.
    void laterStartsKeepTheUsersFiles()
    {
        QTemporaryDir root;
        // The folders are given directly, skipping the choice, so only preparing is tested.
        const DataFolders folders{DataFolders::Kind::User, root.path() + "/data", root.path() + "/config"};
        QVERIFY(!PrepareDataFolders(folders, SourcePath("Data")).IsProblem());
        QVERIFY(Write(folders.Data + "/Language/English.ini", "[Translations]\nmine=1\n"));
        QVERIFY(Write(folders.Config + "/Config.ini", "[Main]\nLastLogin=clerk\n"));
        // The database bytes after the first start are kept to compare with those after the
        // second.
        const QByteArray database = [&] {
            QFile file(folders.Data + "/Data.db");
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The second start must not overwrite the edited texts, the edited Config.ini or the
        // database.
        QVERIFY(!PrepareDataFolders(folders, SourcePath("Data")).IsProblem());
        QFile language(folders.Data + "/Language/English.ini");
        QVERIFY(language.open(QIODevice::ReadOnly));
        QCOMPARE(language.readAll(), QByteArray("[Translations]\nmine=1\n"));
        QFile config(folders.Config + "/Config.ini");
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), QByteArray("[Main]\nLastLogin=clerk\n"));
        QFile file(folders.Data + "/Data.db");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), database);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
