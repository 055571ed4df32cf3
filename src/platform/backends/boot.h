// Starts the engine's services in one written order and, through the engine, stops them in reverse.
// Every engine the game, a test or a benchmark makes is booted here, so no service comes into being
// on first use with an order that depends on who asked first.
#pragma once

class Engine;

// After the engine itself (clock, input, preference store): the background file writer (first, so
// that it stops last and writes what the others saved), the 3D and 2D physics worlds, the ad
// networks' stand-ins, the games service's and the Android bridge's stand-ins, named resources, the
// interface's event system.
void StartEngineServices(Engine& engine);
