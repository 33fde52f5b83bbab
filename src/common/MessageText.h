#pragma once

#include <QString>

#include <functional>

// The message boxes (MessageBoxes.h) show their caption and text in the interface
// language: every line is looked up by itself, since a line break cannot be part of a
// language file's key. The program installs the lookup at start; without one the
// built-in texts are shown.
void SetMessageTranslator(std::function<QString(const QString &)> translate);
QString TranslatedMessage(const QString &text);
