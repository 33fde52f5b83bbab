// Any statement text: the translation never fails, and a quoted text keeps its characters.
#include "dataaccess/JetSql.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)JetToSqlite(text);
    (void)JetToPostgres(text);
    // The same text as a literal after a statement with the dialect's own forms.
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString literal = QLatin1Char('\'') + inner + QLatin1Char('\'');
    const QString translated
        = JetToSqlite(QStringLiteral("select top 5 * from t where d < #2026-12-13# and n = ") + literal);
    if (!translated.contains(literal))
        std::abort();
    const QString forServer = JetToPostgres(
        QStringLiteral("select top 5 LCase([Name]) from t where d < #2026-12-13# and n = ") + literal);
    if (!forServer.contains(literal))
        std::abort();
    return 0;
}
