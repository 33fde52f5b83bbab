#pragma once

#include "receipts/Money.h"

#include <QString>
#include <QStringList>

// The amount in financial capital numerals as receipts print it: one capital digit and
// one place unit for every place down to 分, zeros included, no 整 ("零元零角零分" for
// nothing, "负" in front of a negative amount). The amount is rounded to whole fen first.
// Past 仟亿 the units go on with 兆, 拾, 佰, 仟, which covers every amount Money holds.
QString MoneyToCapital(Money amount);

// The index-th character of text counted from its right end; "￥" just left of the first
// character, empty further left.
QString CapitalPlaceChar(const QString &text, int index);

// The nine amount places printed into the boxes of pre-printed paper, TotalBig1 (分) first.
QStringList AmountPlaces(const QString &totalBig);
