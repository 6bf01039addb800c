/*
 * Compares a process-wide counter with each thread's own number, so that work begun before a reset
 * shows by its smaller one.
 */
#include "applet/generation.h"

#include <atomic>

namespace RoriZazurOZ::generation {
namespace {

std::atomic<Generation> g_current = 1;
std::atomic<ShownBy> g_shownBy = nullptr;
thread_local Generation t_generation = 0;  // 0: none of its own

}  // namespace

Generation current() {
    return g_current.load();
}

Generation ofThisThread() {
    return t_generation != 0 ? t_generation : current();
}

void advance() {
    // `fetch_add` yields the old value: from 1 this thread moves on to 2, even if another thread
    // advances in between.
    const Generation next = g_current.fetch_add(1) + 1;
    if (t_generation != 0) {
        t_generation = next;
    }
}

void adoptCurrent() {
    if (t_generation != 0) {
        t_generation = current();
    }
}

void setShownBy(ShownBy shownBy) {
    g_shownBy = shownBy;
}

bool isStale(const MessageObject& message, Generation generation) {
    const ShownBy shownBy = g_shownBy.load();
    // `kLasting` is never below the counter, so its messages pass.
    return generation < current() && shownBy != nullptr && shownBy(message);
}

Scope::Scope(Generation generation) : m_outer(t_generation) {
    t_generation = generation;
}

Scope::~Scope() {
    t_generation = m_outer;
}

}  // namespace RoriZazurOZ::generation
