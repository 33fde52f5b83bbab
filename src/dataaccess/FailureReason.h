#pragma once

#include <QSqlError>
#include <QString>

// Why the last statement that failed did, in the operator's words ("磁盘已满",
// "数据库文件是只读的", ...); empty when nothing failed since the last reset or the cause
// is not one an operator can act on. The technical text goes to the error report when the
// failure happens. Every failed statement of ADOHelper is remembered here; a caller resets
// it with RememberFailure(QSqlError()) before the writes it wants to explain.
QString LastFailureReason();
// Whether that statement gave up waiting for a lock another desk holds (it is storing at
// the same moment, or stopped answering while it did): worth trying again in a moment.
bool LastFailureWasBusy();
void RememberFailure(const QSqlError &error);

// The reason of a failure because the connection to the server broke.
inline const QString LostConnectionReason = QStringLiteral("与数据库服务器的连接已断开");
// What the operator is told, once, when it breaks; the program reconnects by itself at the
// next action.
inline const QString ReconnectingText = QStringLiteral("与数据库服务器的连接已断开，正在重新连接");
