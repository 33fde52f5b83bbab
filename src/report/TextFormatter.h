#pragma once

#include "report/DataSet.h"

#include <QList>
#include <QString>
#include <QVariant>

// Turns a template text into the text printed. References in square brackets are
// replaced, everything else is printed as written:
//
//   [d.mRoomNo]            the field mRoomNo of the current row of data set "d"
//   [d.mPrice:0.00]        ... formatted (see FormatValue)
//   [s.ReceiptTitle]       a field of data set "s"
//   [Page] [Pages]         the page number and the number of pages of the receipt
//
// A reference to a data set or field that is not there, or to the empty rows that pad a
// page, gives an empty text. Brackets that do not hold a reference ("[备注]") stay as
// they are.
class TextFormatter
{
public:
    // The formatter keeps a pointer: the set must outlive it. Its current row is 0.
    void AddDataSet(const DataSet *set);
    // -1: an empty row, whose every field is empty.
    void SetRow(const QString &dataSet, int row);
    void SetPage(int page, int pages);

    // defaultFormat applies to references that carry no format of their own.
    QString Expand(const QString &text, const QString &defaultFormat = QString()) const;
    // "s.Logo": the value of a field reference as Expand would see it; null when absent.
    QVariant Value(const QString &reference) const;

    // The plain text of a value: numbers without a trailing ".0", dates as stored.
    static QString PlainText(const QVariant &value);
    // A format made of '0', '#', ',' and '.' only is a number format: "0.00" gives two
    // decimals, rounded half away from zero; "0.##" up to two; "#,##0.00" groups
    // thousands; "0" whole numbers. Any other format is a date-time format
    // ("yyyy-MM-dd", "yyyy-MM-dd HH:mm", "MM月dd日") for values stored as
    // "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd". A value the format does not fit (an empty
    // field, a name under a number format) is printed as it is.
    static QString FormatValue(const QVariant &value, const QString &format);

private:
    struct Source
    {
        const DataSet *Set = nullptr;
        int Row = 0;
    };
    QVariant FieldValue(QStringView dataSet, QStringView field) const;
    bool Resolve(QStringView reference, QString &text, const QString &defaultFormat) const;

    QList<Source> FSources;
    int FPage = 1;
    int FPages = 1;
};
