#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gateway/canopen_check.h"
#include "gateway/canopen_file.h"
#include "export/eds_writer.h"
#include "platform/xml.h"

// Any file either fails to parse (reported) or reads, as each of the three
// access files, into its two tables; the checks run over a small slave list;
// what is written reads back to the same tables, with no warning. As "pdo.xml"
// of the EDS writer it gives COB-IDs or an EdsError, and the text its lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "access.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  profibus::Device slave;
  slave.ID = 3;
  slave.Num_Inp = 4;
  slave.Num_Out = 10;
  const std::vector<profibus::Device> slaves = {slave};
  for (const gateway::CanopenFile file :
       {gateway::CanopenFile::kPdo, gateway::CanopenFile::kSdoClient, gateway::CanopenFile::kSdoServer}) {
    const gateway::CanopenAccessLoad load = gateway::ReadCanopenAccess(file, document);
    (void)gateway::Controllo_dati(file, load.tables, slaves);
    const std::string once = gateway::CanopenAccessXml(file, load.tables);
    const gateway::CanopenAccessLoad reread = gateway::ReadCanopenAccess(file, platform::XmlDocument::Parse(once));
    if (!reread.warnings.empty() || gateway::CanopenAccessXml(file, reread.tables) != once) std::abort();
  }
  try {
    const gateway::PdoCobIds ids = gateway::ReadPdoCobIds(document);
    if (gateway::EdsLines(ids, {"0x1", "0x2", "x"}).size() != 4154) std::abort();
  } catch (const gateway::EdsError&) {
  }
  return 0;
}
