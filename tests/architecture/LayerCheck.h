#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// What the include lines of a source tree say about its layers. A folder of src/ is a
// layer; its root holds widget-free code (the core library) and its ui/ folder the
// windows. app/ holds only the executables and their windows, so it has no core files.
struct LayerReport
{
    // "receipts -> masterdata" for every folder that includes another one.
    QMap<QString, QSet<QString>> Edges;
    // Each circle as its folders in order, the first repeated at the end.
    QList<QStringList> Circles;
    // "core/IniHelper.cpp: <QWidget>" for a widget header, or a ui/ header, in a core file.
    QStringList WidgetIncludesInCore;
    // "common/Settings.h -> core/IniHelper.h": the bottom layer includes nothing of src/.
    QStringList CommonIncludes;
    // "receipts/Store.cpp: <sqlite3.h>", "receipts/Store.cpp: UsingServerDatabase()": a file
    // outside the data layer that reaches an engine's own library or asks which engine is in
    // use. Which engine it is belongs to dataaccess alone.
    QStringList EngineOutsideDataAccess;

    bool IsClean() const
    {
        return Circles.isEmpty() && WidgetIncludesInCore.isEmpty() && CommonIncludes.isEmpty()
               && EngineOutsideDataAccess.isEmpty();
    }
    QString Describe() const;
};

// widgetHeaders: the header names a core file must not include, such as "QWidget" and
// "QTableView"; either spelling (<QWidget>, <QtWidgets/QWidget>) is caught.
LayerReport CheckLayers(const QString &sourceRoot, const QSet<QString> &widgetHeaders);

// The file names in the include folders of the widget modules (QtWidgets, QtPrintSupport,
// QtCharts), as installed.
QSet<QString> InstalledWidgetHeaders(const QStringList &moduleIncludeDirs);

// Section and key names declared in the settings module (common/Settings.h) that appear
// as a string literal anywhere else in src/, as "receipts/Store.cpp: \"CheckInTime\"".
// Comments are not looked at.
QStringList SettingNamesOutsideModule(const QString &sourceRoot);
