#pragma once
// EmptyClass: a plain class with nothing in it (not a component).
class EmptyClass {};
