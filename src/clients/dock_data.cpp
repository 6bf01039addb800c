#include "clients/dock_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

constexpr RecordField<DockData> kFields[] = {
    field<&DockData::showCount>("showCount"),
    field<&DockData::count>("count"),
};
constexpr RecordForm<DockData> kForm{"Dock", kFields};

}  // namespace

DockData::DockData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string DockData::toXmlString() const {
    return kForm.write(*this);
}

}  // namespace RoriZazurOZ
