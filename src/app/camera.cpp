/*
 * Keeps one global camera built from the settings, plus the last cursor position, and turns cursor
 * motion into yaw and pitch. createCamera has to run before framebufferSizeCallback or
 * mouseCallback, since both dereference camera without a check. captureCursor installs
 * mouseCallback and sets firstMouse, so the next cursor report only seeds lastX and lastY. After
 * any change to yaw or pitch, updateCameraVectors rebuilds front, right and up, and the view
 * matrix reads them from there.
 */
#include "app/camera.h"

#include "app/settings.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

Camera* camera = nullptr;
float lastX = 0.0f;
float lastY = 0.0f;
bool firstMouse = true;

Camera::Camera(const Settings& settings)
    : mouseSensitivity(settings.mouseSensitivity),
      invertY(settings.invertY),
      rawMouse(settings.rawMouse),
      fov(settings.fov),
      nearZ(settings.nearZ),
      farZ(settings.farZ),
      aspectRatio(static_cast<float>(settings.width) / static_cast<float>(settings.height)) {
    updateCameraVectors();
}

void Camera::updateCameraVectors() {
    // pi / 180 as a float.
    const float degreesToRadians = 0.0174532924f;
    const float yawR = yaw * degreesToRadians;
    const float pitchR = pitch * degreesToRadians;
    // Yaw 0 and pitch 0 give front (1, 0, 0). Yaw -90 gives roughly (0, 0, -1).
    front = glm::normalize(glm::vec3(std::cos(yawR) * std::cos(pitchR), std::sin(pitchR),
                                     std::sin(yawR) * std::cos(pitchR)));
    right = glm::normalize(glm::cross(front, worldUp));
    // Up is recomputed rather than taken as worldUp, so front, right and up stay mutually
    // perpendicular when pitched.
    up = glm::normalize(glm::cross(right, front));
}

void Camera::resetView() {
    position = CameraStart::position;
    yaw = CameraStart::yaw;
    pitch = CameraStart::pitch;
    updateCameraVectors();
}

glm::mat4 Camera::getViewMatrix() const {
    return glm::lookAt(position, position + front, up);
}

glm::mat4 Camera::getProjectionMatrix() const {
    return glm::perspective(glm::radians(fov), aspectRatio, nearZ, farZ);
}

void createCamera(const Settings& settings) {
    // Replaces the pointer without deleting the previous camera; whoever calls this deletes it, as
    // GameStart does.
    camera = new Camera(settings);
    // The centre of the window, for example 400, 300 at 800 x 600.
    lastX = static_cast<float>(settings.width) * 0.5f;
    lastY = static_cast<float>(settings.height) * 0.5f;
}

void framebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    glViewport(0, 0, width, height);
    // A minimised window reports a zero size; keep the last usable aspect ratio.
    if (width > 0 && height > 0) {
        camera->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    }
}

void mouseCallback(GLFWwindow* /*window*/, double x, double y) {
    const float xf = static_cast<float>(x);
    const float yf = static_cast<float>(y);
    // Seeding on the first report stops the cursor's starting spot from turning the view.
    if (firstMouse) {
        lastX = xf;
        lastY = yf;
        firstMouse = false;
    }
    const float xoffset = xf - lastX;
    float yoffset = lastY - yf;  // screen y grows downward
    if (camera->invertY) {
        yoffset = -yoffset;
    }
    lastX = xf;
    lastY = yf;

    // With a sensitivity of 0.1, a move of 50 pixels to the right adds 5 degrees of yaw.
    camera->yaw += xoffset * camera->mouseSensitivity;
    camera->pitch += yoffset * camera->mouseSensitivity;
    // Pitch is clamped to plus or minus maxPitch.
    if (camera->pitch > camera->maxPitch) {
        camera->pitch = camera->maxPitch;
    }
    if (camera->pitch < -camera->maxPitch) {
        camera->pitch = -camera->maxPitch;
    }
    camera->updateCameraVectors();
}

void captureCursor(GLFWwindow* window, bool captured) {
    if (captured) {
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
        // The desktop's pointer acceleration makes a turn depend on how fast the hand moved.
        if (glfwRawMouseMotionSupported()) {
            glfwSetInputMode(window, GLFW_RAW_MOUSE_MOTION,
                             camera != nullptr && camera->rawMouse ? GLFW_TRUE : GLFW_FALSE);
        }
        // Where the hidden cursor starts says nothing about a turn.
        firstMouse = true;
        glfwSetCursorPosCallback(window, mouseCallback);
    } else {
        glfwSetCursorPosCallback(window, nullptr);
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    }
}
