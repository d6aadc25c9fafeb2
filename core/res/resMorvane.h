// The program's own message table: conversion names, captions, option texts, run log phrases.
#pragma once

#include <cstdint>
#include <string>

namespace resMorvane {

// The text of a message id; the empty string for an id the table does not hold.
std::u16string ResText(std::int16_t id);

}  // namespace resMorvane
