#pragma once

#include <QString>

#include <optional>

// The encoding of the server password in Config.ini. It keeps the password from being
// read at a glance over the operator's shoulder; it is no protection against anyone who
// has this program. The key is the same in every installation, so a stored password stays
// readable after an update; Config.ini may name another (SqlServerCipherKey).

// Two hex digits of a random seed, then two per character: (code + seed) mod 255, xored
// with the key's next character, each step seeded with the previous output. Upper-case
// hex, no separators. Characters 1 to 255 come back unchanged; others do not (the
// mod 255 keeps only part of their code). An empty key means the built-in one.
QString EncryptString(const QString &clear, const QString &key);
// The clear text; nullopt after the "DecryptString" error report when the text is not
// hexadecimal. An empty text gives the empty text.
std::optional<QString> DecryptString(const QString &encoded, const QString &key);

// The key the remote-settings window encodes with: SqlServerCipherKey of Config.ini when
// it is plain ASCII, the built-in key otherwise.
QString SqlServerCipherKey();
