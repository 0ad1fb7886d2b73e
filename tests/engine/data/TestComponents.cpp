/*
 * Registers the datatest types with the engine's reflection, so that data files can set their
 * members by the names given here, and holds the bodies of Tracker. A component, record or enum
 * each has its own block; a member left out of its block has no name a file could use. Tracker's
 * callbacks append to one shared list, which tests read back to check the order of calls.
 */
#include "TestComponents.h"

// The numbers behind these names have gaps (0, 3, 7), so a value's place in this list is not its
// number. Validator messages list the names in this order.
ENG_ENUM(datatest::Mode) {
    value("Idle", datatest::Mode::Idle);
    value("Dig", datatest::Mode::Dig);
    value("Carry", datatest::Mode::Carry);
}

ENG_COMPONENT(datatest::ProbeBase) { field("reach", &datatest::ProbeBase::reach_); }

ENG_COMPONENT(datatest::Probe) {
    // Brings in the base's registered fields, so "reach" can be set on a Probe as well.
    base<datatest::ProbeBase>();
    field("count", &datatest::Probe::count);
    field("speed", &datatest::Probe::speed);
    field("loud", &datatest::Probe::loud);
    field("label", &datatest::Probe::label);
    field("mode", &datatest::Probe::mode);
    field("ease", &datatest::Probe::ease);
    field("size", &datatest::Probe::size);
    field("offset", &datatest::Probe::offset);
    field("weights", &datatest::Probe::weights);
    field("tint", &datatest::Probe::tint);
    field("curve", &datatest::Probe::curve);
    field("steps", &datatest::Probe::steps);
    field("modes", &datatest::Probe::modes);
    field("names", &datatest::Probe::names);
    field("target", &datatest::Probe::target);
    field("pivot", &datatest::Probe::pivot);
    field("partner", &datatest::Probe::partner);
    field("targets", &datatest::Probe::targets);
    field("spawn", &datatest::Probe::spawn);
}

ENG_RECORD(datatest::Nozzle) {
    field("length", &datatest::Nozzle::length);
    field("marker", &datatest::Nozzle::marker);
}

ENG_RECORD(datatest::Puff) {
    field("name", &datatest::Puff::name);
    field("count", &datatest::Puff::count);
    field("mode", &datatest::Puff::mode);
    field("tint", &datatest::Puff::tint);
    field("effect", &datatest::Puff::effect);
    field("anchor", &datatest::Puff::anchor);
    field("marks", &datatest::Puff::marks);
    field("nozzle", &datatest::Puff::nozzle);
}

ENG_COMPONENT(datatest::Emitter) {
    field("puffs", &datatest::Emitter::puffs);
    field("main", &datatest::Emitter::main);
    // Loose has no ENG_RECORD block, so this field stands for a type that files cannot fill.
    field("loose", &datatest::Emitter::loose);
}

ENG_COMPONENT(datatest::Watcher) { field("partner", &datatest::Watcher::partner); }

namespace datatest {

std::vector<std::string>& Tracker::Calls() {
    // One list for the whole process: it outlives scenes and worlds, so entries stay until a
    // caller clears them.
    static std::vector<std::string> calls;
    return calls;
}

void Tracker::Awake() {
    Note("Awake");
    if (survive) eng::DontDestroyOnLoad(gameObject());
    // With an empty lookFor no search is made and foundInAwake keeps its false.
    if (!lookFor.empty()) foundInAwake = eng::GameObject::Find(lookFor) != nullptr;
}

void Tracker::Update() {
    // Only the first Update is worth recording: it shows Start came before it.
    if (!updated_) Note("Update");
    updated_ = true;
}

}  // namespace datatest

ENG_COMPONENT(datatest::Tracker) {
    field("label", &datatest::Tracker::label);
    field("survive", &datatest::Tracker::survive);
    field("lookFor", &datatest::Tracker::lookFor);
}
