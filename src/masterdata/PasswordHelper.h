#pragma once

#include <QString>

#include <optional>

// Passwords are kept as salted Argon2id hashes, never as the typed text, so a copied
// database or backup does not give away the operators' passwords.

// The empty password stays the empty text: an account without a password (the fresh
// "admin"). std::nullopt when no hash could be made (out of memory); store nothing then.
std::optional<QString> HashPassword(const QString &plain);

// An empty stored text matches only the empty password. Anything else must be a hash made
// by HashPassword; a stored text that is not such a hash matches no password at all.
// Letter case counts.
bool VerifyPassword(const QString &storedHash, const QString &plain);
