#include "PasswordHelper.h"

#include <QByteArray>

#include <sodium.h>

namespace {
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A hash is short printable ASCII; anything else (a password once kept in clear, a text
// with a zero byte that C would cut short) is turned away before libsodium reads it.
bool LooksLikeHashText(const QString &text)
{
    if (text.size() >= crypto_pwhash_STRBYTES)
        return false;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}
} // namespace

std::optional<QString> HashPassword(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    if (!SodiumReady())
        return std::nullopt;
    const QByteArray password = plain.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString &storedHash, const QString &plain)
{
    if (storedHash.isEmpty())
        return plain.isEmpty();
    if (!SodiumReady())
        return false;
    if (!LooksLikeHashText(storedHash))
        return false;
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray password = plain.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size()))
           == 0;
}
