// Program entry: the game object is created, run and deleted here.
int main() { return 0; }
