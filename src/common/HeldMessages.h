#pragma once

#include "common/MessageBoxes.h"

#include <QList>
#include <QString>

#include <utility>

// A box can only be shown by the windows' thread. Work run on a thread of its own (a
// receipt stored while the desk keeps painting) still reports through the same calls; while
// a MessageHold lives on that thread, what it asks to show is kept, untranslated and in
// order, and the windows' thread shows it when the work is done.
struct HeldMessage
{
    MessageKind Kind = MessageKind::Info;
    QString Text{};
    // Of an error report: the helper that failed and the class of the failure.
    QString FunctionName{};
    QString ClassName{};
    // Which call asked for it: a plain box, a failed statement (with the reason in the
    // operator's words and the report as its details) or the note of a lost connection.
    enum class Call { Box, StatementError, ConnectionLost };
    Call Through = Call::Box;
    QString Reason{};
};

class MessageHold
{
public:
    MessageHold();
    ~MessageHold();
    MessageHold(const MessageHold &) = delete;
    MessageHold &operator=(const MessageHold &) = delete;

    void Add(HeldMessage message) { FMessages.append(std::move(message)); }
    QList<HeldMessage> Take() { return std::exchange(FMessages, {}); }

private:
    QList<HeldMessage> FMessages;
    MessageHold *FOuter;
};

// The hold of the calling thread, nullptr when none. A yes/no question asked under a hold
// cannot be answered and counts as No.
MessageHold *ThreadMessageHold();

// Shows them as the calls that asked for them would have, on the calling thread.
void ShowHeldMessages(const QList<HeldMessage> &messages);
