// Any file: reading never fails badly, and what is read is written so that reading it again
// gives the same template and the same bytes.
#include "report/TemplateXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const TemplateReadResult read = ReadTemplate(xml, QStringLiteral("fuzz.tpl"));
    if (!read)
        return 0;
    const QByteArray written = WriteTemplate(*read.Template);
    const TemplateReadResult again = ReadTemplate(written, QStringLiteral("again.tpl"));
    if (!again)
        std::abort(); // the writer wrote what the reader refuses
    if (WriteTemplate(*again.Template) != written)
        std::abort(); // something read was not written
    return 0;
}
