/*
 * Reads the SqlServer section of a configuration file into ServerSettings and turns the driver's
 * connection errors into words for the operator. The Enabled key decides whether a server is used:
 * ParseEnabled reads it, ServerToUseOf gives the stored settings only when it reads as on, and
 * ServerEnabledProblem reports a value it cannot read. The variants without a file name use the
 * program's ConfigFile.
 */
#include "ServerSettings.h"

#include "connection/TextCipher.h"
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"

#include <QRegularExpression>

namespace {

QString Read(const Setting<QString> &setting, const QString &configFile)
{
    return IniReadString(setting.Section, setting.Key, setting.Default, configFile);
}

} // namespace

ServerSettings StoredServerSettings()
{
    return StoredServerSettingsOf(ConfigFile);
}

std::optional<ServerSettings> ServerToUse()
{
    return ServerToUseOf(ConfigFile);
}

ServerSettings StoredServerSettingsOf(const QString &configFile)
{
    ServerSettings server;
    server.Host = Read(Settings::SqlServerDataSource, configFile).trimmed();
    bool isNumber = false;
    // A port is taken only when it is a whole number from 1 to 65535. Given "70000", "abc" or an
    // empty text, Port keeps its default.
    const int port = Read(Settings::SqlServerPort, configFile).trimmed().toInt(&isNumber);
    if (isNumber && port > 0 && port < 65536)
        server.Port = port;
    server.Database = Read(Settings::SqlServerDatabase, configFile).trimmed();
    server.User = Read(Settings::SqlServerUserID, configFile).trimmed();
    // A password that is not hex gives an error report from DecryptString and then an empty
    // password, so reading the settings never fails.
    server.Password = DecryptString(Read(Settings::SqlServerPassword, configFile), SqlServerCipherKey())
                          .value_or(QString());
    server.SslMode = Read(Settings::SqlServerSslMode, configFile).trimmed();
    return server;
}

std::optional<bool> ParseEnabled(const QString &text)
{
    const QString word = text.trimmed().toLower();
    // A missing or blank key reads as off, not as unreadable.
    if (word.isEmpty())
        return false;
    static const QStringList on{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                QStringLiteral("on")};
    static const QStringList off{QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                 QStringLiteral("off")};
    if (on.contains(word))
        return true;
    if (off.contains(word))
        return false;
    return std::nullopt;
}

namespace {

QString EnabledText(const QString &configFile)
{
    const Setting<bool> &enabled = Settings::SqlServerEnabled;
    // The key is read with an empty default, so a missing key and a blank key both read as off.
    return IniReadString(enabled.Section, enabled.Key, QString(), configFile);
}

} // namespace

QString ServerEnabledProblem(const QString &configFile)
{
    const QString value = EnabledText(configFile);
    // Either on or off counts here; only nullopt, an unrecognised word, is a problem.
    if (ParseEnabled(value))
        return QString();
    const QString text = QStringLiteral("Config.ini 中 Enabled 的值“%1”无法识别，请写 1 或 0。");
    // Only the first 40 characters of the value go into the message.
    return TranslateText(text).arg(value.left(40));
}

std::optional<ServerSettings> ServerToUseOf(const QString &configFile)
{
    // An unrecognised value is treated as off; a start that must not quietly fall back checks
    // ServerEnabledProblem first.
    if (!ParseEnabled(EnabledText(configFile)).value_or(false))
        return std::nullopt;
    return StoredServerSettingsOf(configFile);
}

QString ServerConnectionProblem(const QString &driverText, const ServerSettings &server)
{
    const QString host = server.Host.isEmpty() ? QStringLiteral("localhost") : server.Host;
    struct Cause
    {
        const char *Says; // what libpq writes, as a pattern
        QString Words;
    };
    // The words name the setting to look at. The account's refusal comes before the
    // missing database, since it names the database too.
    const QList<Cause> causes{
        {"could not translate host name|Name or service not known|Temporary failure in name resolution",
         TranslateText(QStringLiteral("找不到服务器“%1”，请检查服务器名。")).arg(host)},
        {"Connection refused",
         TranslateText(QStringLiteral("服务器“%1”的端口 %2 拒绝连接：数据库服务没有运行，或端口不对。"))
             .arg(host)
             .arg(server.Port)},
        {"timeout expired|timed out|No route to host|Network is unreachable",
         TranslateText(QStringLiteral("服务器“%1”没有回应：请检查网络、防火墙和服务器名。")).arg(host)},
        {"authentication failed", TranslateText(QStringLiteral("用户名“%1”或密码不对。")).arg(server.User)},
        {"no password supplied", TranslateText(QStringLiteral("服务器要求密码，但没有设置密码。"))},
        {"no pg_hba\\.conf entry",
         TranslateText(QStringLiteral("服务器不允许这台电脑以用户“%1”连接数据库“%2”，请让服务器的管理员放行。"))
             .arg(server.User, server.Database)},
        {"role \"[^\"]*\" does not exist", TranslateText(QStringLiteral("服务器上没有用户“%1”。")).arg(server.User)},
        {"database \"[^\"]*\" does not exist",
         TranslateText(QStringLiteral("服务器上没有数据库“%1”。")).arg(server.Database)},
        {"is not permitted to log in|permission denied for database",
         TranslateText(QStringLiteral("用户“%1”不能登录数据库“%2”，请让服务器的管理员授权。"))
             .arg(server.User, server.Database)},
        {"SSL",
         TranslateText(QStringLiteral("服务器与这里的 SSL 模式（%1）不合，请换一个 SSL 模式。")).arg(server.SslMode)},
        {"too many clients|remaining connection slots",
         TranslateText(QStringLiteral("服务器上的连接已满，请稍后再试。"))},
        {"the database system is (starting up|shutting down|in recovery mode)",
         TranslateText(QStringLiteral("数据库服务正在启动或停止，请稍后再试。"))},
    };
    // The first matching pattern wins, so the order of causes decides. The broad "SSL" pattern
    // comes after the specific ones, and an authentication failure that mentions SSL still reads
    // as a password problem.
    for (const Cause &cause : causes) {
        // Matching ignores letter case, so "connection refused" and "Connection refused" lead to
        // the same words.
        const QRegularExpression says(QLatin1String(cause.Says), QRegularExpression::CaseInsensitiveOption);
        if (says.match(driverText).hasMatch())
            return cause.Words;
    }
    // When nothing matches, the driver's own text is kept, with its line breaks and runs of blanks
    // folded to single spaces.
    return TranslateText(QStringLiteral("无法连接服务器上的数据库：%1")).arg(driverText.simplified());
}
