#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The texts of the current language file as the custom text editor lists them: running
// number, built-in text, the text shown instead. Only the last column is edited, and every
// edit goes to the file at once. A row is red when its text differs (letter case counts)
// from what the language itself gives the built-in text as shipped: in Chinese the
// built-in text, in English the program's English; so only the operator's own changes
// stand out.
class TranslationTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn = 0, KeyColumn = 1, ValueColumn = 2 };

    explicit TranslationTableModel(QObject *parent = nullptr);

    // A snapshot of section "Translations" of the language Config.ini names now.
    void Reload();
    // The value of the row becomes the language's default again, in the grid and in the file.
    void RestoreDefault(int row);

    QString Key(int row) const;
    QString Value(int row) const;
    // The text the language ships for the row's key; the key itself when it ships none.
    QString Default(int row) const;
    bool Differs(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The window's translation puts its header texts here.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Written untrimmed, changed or not: the editor's text is what the operator saw last.
    // A failed write is not reported and the grid keeps the text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QStringList FKeys;
    QStringList FValues;
    QStringList FDefaults;
    QStringList FHeaders;
};
