#pragma once

#include "dataaccess/Database.h"

#include <QString>

#include <memory>

// The running number of the receipts as a desk on the local file keeps it: the key
// ReceiptNOBeginNum of its configuration file, written after the receipt is committed.
class ConfigRunningNumber final : public RunningNumberStore
{
public:
    explicit ConfigRunningNumber(const QString &configFile);
    std::optional<QString> Read(bool lock) override;
    bool Write(const QString &running) override;
    bool MovesWithTransaction() const override { return false; }

private:
    QString FConfigFile;
};

// The database of the desk whose settings are in configFile: the server when its settings
// say so (one that does not answer is never replaced by the local file), else the local
// file (databaseFile; empty: the program's own Data/Data.db) with its running number in
// configFile.
std::unique_ptr<Database> ChooseDatabase(const QString &configFile, const QString &databaseFile = QString());
