#pragma once
// Makes the event system's 3D pointer ray casts (cameras with a PhysicsRaycaster) go through
// the physics: the nearest collider on the caster's layers, triggers included as queries include
// them by default. Installed for the whole process; the app calls it once at start-up. Without
// it the event system tests only its own built-in pointer targets.
namespace engine {

void InstallPhysicsPointerRaycaster();
void UninstallPhysicsPointerRaycaster();

}  // namespace engine
