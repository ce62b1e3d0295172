#pragma once

#include <glm/glm.hpp>

struct Settings;
struct GLFWwindow;

/// Where the camera stands and looks when a game starts. Angles in degrees.
struct CameraStart {
    static constexpr glm::vec3 position{-28.0f, 3.0f, 0.0f};
    static constexpr float yaw = -90.0f;
    static constexpr float pitch = 0.0f;
};

/// The single first-person camera. Angles in degrees, distances in world units.
///
/// The mouse turns it (`mouseCallback`); player control moves it by setting `position`.
class Camera {
public:
    float movementSpeed = 7.5f;  ///< world units per second
    glm::vec3 position = CameraStart::position;
    glm::vec3 front{0.0f, 0.0f, -1.0f};  ///< unit viewing direction
    glm::vec3 up{0.0f};
    glm::vec3 right{0.0f};
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    float yaw = CameraStart::yaw;      ///< not wrapped
    float pitch = CameraStart::pitch;  ///< kept within +-maxPitch
    float mouseSensitivity = 0.1f;     ///< degrees per unit of cursor movement
    bool invertY = false;              ///< moving the mouse up turns the view down
    bool rawMouse = true;  ///< unaccelerated motion while captured, where the system offers it
    float maxPitch = 89.0f;
    float fov;  ///< vertical, degrees
    float nearZ;
    float farZ;
    float aspectRatio;  ///< framebuffer width over height

    explicit Camera(const Settings& settings);

    /// Recomputes `front`, `right` and `up` from `yaw`, `pitch` and `worldUp`.
    void updateCameraVectors();
    /// Back to the start's position and direction, as for a new game.
    void resetView();
    glm::mat4 getViewMatrix() const;
    glm::mat4 getProjectionMatrix() const;
};

/// The process-wide camera, created once before the window and never freed.
extern Camera* camera;

/// Cursor position of the previous mouse event (pixels) and whether one has been seen yet.
extern float lastX;
extern float lastY;
extern bool firstMouse;

/// Creates `camera` from the settings and centres the remembered cursor position.
void createCamera(const Settings& settings);

/// GLFW callbacks hooked on the game window.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);
void mouseCallback(GLFWwindow* window, double x, double y);

/// Captures the cursor for mouse look: hidden and held in the window, with `mouseCallback`
/// turning the camera, the first cursor event after this only setting the reference point so
/// the view does not jump, and the mouse's raw motion when the camera asks for it and the system
/// has it. Or releases it: the normal pointer, and the camera left alone.
void captureCursor(GLFWwindow* window, bool captured);
