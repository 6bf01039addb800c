#include "context/view_message.h"

#include <utility>

#include "applet/log.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {

ViewMessage::ViewMessage(std::string name) : m_name(std::move(name)), m_body("htmlData") {}

std::string ViewMessage::envelope() const {
    // The name is one of the module's own and the body is serialised XML, so neither needs escaping.
    return "<htmlContent><messageName>" + m_name + "</messageName>" + m_body.compactStr() + "</htmlContent>";
}

void ViewMessage::send() const {
    DovrelBLMessageProcessor::GetInstance()->sendToView(m_name, m_body.str());
}

void ViewMessage::sendWithSecret() const {
    DovrelBLMessageProcessor::GetInstance()->sendToView(m_name, m_body.str(), /*mayBeLogged=*/false);
}

void ViewMessage::render() const {
    HOME_LOG(Debug, "sending data to render on UI....%s", envelope().c_str());
    send();
}

}  // namespace RoriZazurOZ
