#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

class LanguageTable;

// The fields a receipt template can print: data set "d" (the receipt, one row per
// guest) and data set "s" (the print settings). Double-click a field to put it on the
// page, or drag it there; dropped into a text box it becomes its reference.
class DesignerFieldList : public QTreeWidget
{
    Q_OBJECT

public:
    struct Field
    {
        QString Name;        // "d.mRoomNo"
        QString Description; // what it holds, for the operator
    };

    inline static const QString FieldMimeType = QStringLiteral("application/x-piaofang-report-field");

    static QList<Field> ReceiptFields();  // "d"
    static QList<Field> SettingsFields(); // "s"

    explicit DesignerFieldList(const LanguageTable &language, QWidget *parent = nullptr);

    QString CurrentField() const; // empty when no field is chosen
    bool SelectField(const QString &field);

Q_SIGNALS:
    void FieldActivated(const QString &field);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void updateGeometries() override;
};
