#pragma once
// Test helper: collects the trace entries of one kind while it lives.
#include <string>
#include <vector>

#include "engine/core/Trace.h"

namespace engine::test {

class TraceRecorder {
public:
    explicit TraceRecorder(std::string kind) : kind_(std::move(kind)) {
        id_ = Trace::AddListener([this](std::string_view k, const TraceFields& f) {
            if (k == kind_) entries.push_back(f);
        });
    }
    ~TraceRecorder() { Trace::RemoveListener(id_); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The entries as compact JSON lines, without t and f.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.dump());
        return out;
    }

    std::vector<TraceFields> entries;

private:
    std::string kind_;
    int id_ = 0;
};

}  // namespace engine::test
