#include <libxml/globals.h>
#include <libxml/parser.h>

#include "utils/text_operations.h"
#include "utils/xml/libxml.h"

namespace TavikUtils::xml {

void Initialize() {
    [[maybe_unused]] static const bool initialized = (xmlInitParser(), true);
}

namespace {

void Ignore(void* /*context*/, const char* /*format*/, ...) {}

}  // namespace

ErrorTrap::ErrorTrap() {
    Initialize();
    m_outerGeneric = xmlGenericError;
    m_outerGenericContext = xmlGenericErrorContext;
    m_outerStructured = xmlStructuredError;
    m_outerStructuredContext = xmlStructuredErrorContext;

    xmlSetGenericErrorFunc(nullptr, &Ignore);
    xmlSetStructuredErrorFunc(this, [](void* context, auto* error) {
        auto& trap = *static_cast<ErrorTrap*>(context);
        if (trap.m_firstError.empty() && error->level >= XML_ERR_ERROR && error->message != nullptr) {
            trap.m_firstError = error->message;
        }
        if (error->level == XML_ERR_FATAL && trap.m_stoppedParser != nullptr && error->ctxt == trap.m_stoppedParser) {
            xmlStopParser(trap.m_stoppedParser);
        }
    });
}

ErrorTrap::~ErrorTrap() {
    xmlSetGenericErrorFunc(m_outerGenericContext, m_outerGeneric);
    xmlSetStructuredErrorFunc(m_outerStructuredContext, m_outerStructured);
}

std::string ErrorTrap::description() const {
    return m_firstError.empty() ? "Nothing to read" : StringUtils::Trim(m_firstError, "\n");
}

}  // namespace TavikUtils::xml
