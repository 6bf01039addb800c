#include <atomic>
#include <memory>
#include <unordered_map>

#include <libxml/xpath.h>

#include "utils/regular_expression.h"
#include "utils/xml/libxml.h"

namespace TavikUtils::xml {
namespace {

// A name with a prefix, outside quoted text. The "::" after an axis does not match.
constexpr const char* kPrefixedName = R"((?:"[^"]*"|'[^']*')(*SKIP)(*FAIL)|[[:alpha:]_][\w.-]*:[[:alpha:]_][\w.-]*)";

// Queries built at run time would otherwise fill the cache without end.
constexpr std::size_t kMostCachedQueries = 1024;

// XPath would look a prefix up as a namespace, whereas here it is simply part of the name.
std::string WithLiteralPrefixes(const std::string& query) {
    if (query.find(':') == std::string::npos) {
        return query;
    }
    return StringUtils::ReplaceRegularExpression(kPrefixedName, query, "*[name()='$&']", true);
}

// An XPath context with the queries it has compiled. Making either costs more than running a typical query.
class Evaluator {
public:
    QueryResult evaluate(xmlDoc* document, const std::string& query) {
        const ErrorTrap errors;
        const ObjectPtr found = run(document, query);
        if (found == nullptr) {
            return {.error = errors.description()};
        }
        if (found->type != XPATH_NODESET) {
            return {.error = "The result is not a list of nodes"};
        }
        QueryResult result;
        if (const xmlNodeSet* const set = found->nodesetval) {
            result.nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
            // These are copies that die with `found`.
            std::erase_if(result.nodes, [](const xmlNode* node) { return node->type == XML_NAMESPACE_DECL; });
        }
        return result;
    }

private:
    using ObjectPtr = platform::CHandle<xmlXPathObject, xmlXPathFreeObject>;
    using CompiledPtr = platform::CHandle<xmlXPathCompExpr, xmlXPathFreeCompExpr>;

    ObjectPtr run(xmlDoc* document, const std::string& query) {
        if (m_context == nullptr) {
            return nullptr;
        }
        if (m_compiled.size() >= kMostCachedQueries) {
            m_compiled.clear();
        }
        m_context->doc = document;
        m_context->node = reinterpret_cast<xmlNode*>(document);
        m_context->depth = 0;  // a failed query leaves it raised

        CompiledPtr& compiled = m_compiled[query];
        if (compiled == nullptr) {
            compiled.reset(xmlXPathCtxtCompile(m_context.get(), Chars(WithLiteralPrefixes(query))));
        }
        return ObjectPtr(compiled != nullptr ? xmlXPathCompiledEval(compiled.get(), m_context.get()) : nullptr);
    }

    platform::CHandle<xmlXPathContext, xmlXPathFreeContext> m_context{xmlXPathNewContext(nullptr)};
    std::unordered_map<std::string, CompiledPtr> m_compiled;
};

// Keeps one evaluator between queries; a thread that finds it taken makes another. Unlike a thread_local, it
// leaves nothing behind on the host's threads and still serves a destructor that runs while the process exits.
class SpareEvaluator {
public:
    ~SpareEvaluator() { exchange(nullptr); }

    std::unique_ptr<Evaluator> exchange(std::unique_ptr<Evaluator> evaluator) {
        return std::unique_ptr<Evaluator>(m_evaluator.exchange(evaluator.release()));
    }

private:
    std::atomic<Evaluator*> m_evaluator{nullptr};
};

constinit SpareEvaluator spare;

}  // namespace

QueryResult Evaluate(xmlDoc* document, const std::string& query) {
    auto evaluator = spare.exchange(nullptr);
    if (evaluator == nullptr) {
        evaluator = std::make_unique<Evaluator>();
    }
    QueryResult result = evaluator->evaluate(document, query);
    spare.exchange(std::move(evaluator));
    return result;
}

}  // namespace TavikUtils::xml
