/*
 * Keeps one shared TemplateSource in a function-local static, so it exists whenever Set or Current
 * first runs.
 */
#include "engine/core/TemplateSource.h"

#include <utility>

namespace engine {
namespace {

TemplateSource& Installed() {
    static TemplateSource source;
    return source;
}

}  // namespace

void TemplateSource::Set(TemplateSource source) { Installed() = std::move(source); }

const TemplateSource& TemplateSource::Current() { return Installed(); }

}  // namespace engine
