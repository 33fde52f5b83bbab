#pragma once

#include <QString>
#include <QStringList>

// The caption of price × nights is one text in the language files, "房价(元)     x     天",
// with wide gaps where the price and nights fields sit. Its three parts: the text before
// the price field, the sign between the two fields and the text after the nights field.
// A translation with single blanks is split around its sign (x, × or *); a caption
// without a sign keeps its whole text before the price, and "x" stands between.
QStringList SplitPriceCaption(const QString &caption);
