/*
 * Runs the layer and settings checks on the real src/ folder, then on small trees written into
 * temporary folders. The real-tree tests take their path from PIAOFANG_SOURCE_DIR and print the
 * report when they fail. The small-tree tests write files with Write, prove the tree passes, then
 * add one offending file and check that the report names it. The widget header names come from the
 * installed include folders listed in PIAOFANG_WIDGET_INCLUDE_DIRS.
 */
#include "LayerCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The layers of src/ as the include lines draw them: no folder reaches back up to one that
// includes it, the core library stays free of widgets, the bottom layer stands alone, and
// only the data layer knows which database engine it works on.
class TestLayers : public QObject
{
    Q_OBJECT

    static QSet<QString> WidgetHeaders()
    {
        // The build passes the include folders as one string joined by '|'.
        return InstalledWidgetHeaders(
            QString::fromUtf8(PIAOFANG_WIDGET_INCLUDE_DIRS).split(QLatin1Char('|')));
    }

    static void Write(const QString &root, const QString &path, const QByteArray &text)
    {
        // The parent folder is made under root first, for example "common" for
        // "common/Settings.h". WriteOnly truncates, so writing a path again replaces its earlier
        // content.
        QVERIFY(QDir(root).mkpath(QFileInfo(path).path()));
        QFile file(root + QLatin1Char('/') + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void sourceTreeIsLayered()
    {
        const QSet<QString> widgets = WidgetHeaders();
        // If the include folders were not found the set would be empty, and every widget check
        // would pass with nothing to match.
        QVERIFY(widgets.contains(QStringLiteral("QWidget")));
        const LayerReport report = CheckLayers(QStringLiteral(PIAOFANG_SOURCE_DIR "/src"), widgets);
        QVERIFY2(report.IsClean(), qPrintable(report.Describe()));
        // This edge must exist, so scanning a wrong or empty folder, which would also look clean,
        // fails here.
        QVERIFY(report.Edges.value(QStringLiteral("receipts")).contains(QStringLiteral("dataaccess")));
    }

    // Config.ini's sections and keys are named in the settings module alone, so a key is
    // renamed, or its default changed, in one place.
    void settingsNamedOnce()
    {
        const QStringList outside = SettingNamesOutsideModule(QStringLiteral(PIAOFANG_SOURCE_DIR "/src"));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
    }

    void settingNamesAreFound()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // The declared names are Main, AddDeposit and Lian1; "x" is a default and not a name.
        Write(root, QStringLiteral("common/Settings.h"),
              "inline const QString MainSection = QStringLiteral(\"Main\");\n"
              "inline const Setting<bool> AddDeposit{MainSection, QStringLiteral(\"AddDeposit\"), true};\n"
              "inline const Setting<QString> Lian1{MainSection, QStringLiteral(\"Lian1\"), "
              "QStringLiteral(\"x\")};\n");
        // The names appear only in comments, and the one literal is "x", so nothing is reported.
        Write(root, QStringLiteral("receipts/Editor.cpp"),
              "// \"AddDeposit\" in a comment is fine\n"
              "/* so is \"Lian1\" */ auto text = QStringLiteral(\"x\");\n");
        QCOMPARE(SettingNamesOutsideModule(root), QStringList());
        Write(root, QStringLiteral("receipts/Editor.cpp"),
              "IniWriteBool(QStringLiteral(\"Main\"), QStringLiteral(\"AddDeposit\"), on, ConfigFile);\n");
        // Both names appear quoted in the new line. The sorted result puts the AddDeposit line
        // before the Main line.
        QCOMPARE(SettingNamesOutsideModule(root),
                 QStringList({QStringLiteral("receipts/Editor.cpp: \"AddDeposit\""),
                              QStringLiteral("receipts/Editor.cpp: \"Main\"")}));
    }

    // The base tree is legal as it stands: app/ has no core files, and report/ui/Designer.h has
    // three path parts, so its widget include is allowed.
    void checkFindsFaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // Each row adds one file to a small layered tree (report -> core -> common).
        QTest::newRow("circle") << QByteArray("core/Back.cpp") << QByteArray("#include \"report/Model.h\"\n")
                                << QStringLiteral("circle: core -> report -> core");
        QTest::newRow("widget in core") << QByteArray("core/Grid.cpp") << QByteArray("#include <QWidget>\n")
                                        << QStringLiteral("widget include in core: core/Grid.cpp: <QWidget>");
        // report/View.h sits directly in report/, so it counts as core even though report is the
        // top layer.
        QTest::newRow("module spelling")
            << QByteArray("report/View.h") << QByteArray("  #  include <QtWidgets/QTableView>\n")
            << QStringLiteral("widget include in core: report/View.h: <QtWidgets/QTableView>");
        QTest::newRow("ui header in core")
            << QByteArray("report/Model.cpp") << QByteArray("#include \"report/ui/Designer.h\"\n")
            << QStringLiteral("widget include in core: report/Model.cpp: \"report/ui/Designer.h\"");
        QTest::newRow("common reaching up")
            << QByteArray("common/Paths.cpp") << QByteArray("#include \"core/Ini.h\"\n")
            << QStringLiteral("common includes src/: common/Paths.cpp -> core/Ini.h");
        QTest::newRow("sqlite above the data layer")
            << QByteArray("core/Store.cpp") << QByteArray("#include <sqlite3.h>\n")
            << QStringLiteral("engine outside dataaccess: core/Store.cpp: <sqlite3.h>");
        // ui files are not core, but the engine rule still applies to them.
        QTest::newRow("libpq above the data layer")
            << QByteArray("report/ui/Server.cpp") << QByteArray("#include <libpq-fe.h>\n")
            << QStringLiteral("engine outside dataaccess: report/ui/Server.cpp: <libpq-fe.h>");
        QTest::newRow("libpq by its folder")
            << QByteArray("core/Pg.h") << QByteArray("#include <postgresql/libpq-fe.h>\n")
            << QStringLiteral("engine outside dataaccess: core/Pg.h: <postgresql/libpq-fe.h>");
        // The blank before the parenthesis is still caught.
        QTest::newRow("asking which engine")
            << QByteArray("report/Model.cpp") << QByteArray("bool shared = UsingServerDatabase ();\n")
            << QStringLiteral("engine outside dataaccess: report/Model.cpp: UsingServerDatabase()");
    }

    void checkFindsFaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString root = dir.path();
        Write(root, QStringLiteral("common/Paths.h"), "#pragma once\n#include <QString>\n");
        Write(root, QStringLiteral("core/Ini.h"), "#include \"common/Paths.h\"\n#include <QObject>\n");
        Write(root, QStringLiteral("report/Model.h"), "#include \"core/Ini.h\"\n");
        Write(root, QStringLiteral("report/ui/Designer.h"),
              "#include <QWidget>\n#include \"report/Model.h\"\n");
        Write(root, QStringLiteral("app/main.cpp"),
              "#include <QApplication>\n#include \"report/ui/Designer.h\"\n");
        // The data layer may reach its engines; a comment elsewhere may name the question.
        Write(root, QStringLiteral("dataaccess/Engine.cpp"),
              "#include <sqlite3.h>\n#include <libpq-fe.h>\nbool UsingServerDatabase() { return false; }\n");
        Write(root, QStringLiteral("core/Ini.cpp"),
              "// no UsingServerDatabase() here\n#include \"core/Ini.h\"\n");
        // A clean base tree shows that the finding checked below comes from the row's file alone.
        QVERIFY2(CheckLayers(root, WidgetHeaders()).IsClean(), "the clean tree passes");

        Write(root, QString::fromUtf8(file), text);
        const LayerReport report = CheckLayers(root, WidgetHeaders());
        QVERIFY(!report.IsClean());
        // Only containment is checked, so other findings may appear alongside the expected one.
        QVERIFY2(report.Describe().contains(expected), qPrintable(report.Describe()));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
